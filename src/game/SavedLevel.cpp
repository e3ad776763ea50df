/*
 * Stores a level in play as one JSON record and takes it back. Reading has two stages:
 * DecodeSavedLevel judges the record by itself, field by field, and CheckSavedLevel then holds it
 * against the loaded level, beginning with the print that ties the two together. A record that
 * decodes may therefore still not fit its level, and the second stage relies on ranges the first
 * has checked. Each stage reports the first problem it meets as a line of text.
 */
#include "game/SavedLevel.h"

#include <cmath>
#include <cstring>

#include "game/PlayRules.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/JsonRead.h"
#include "profile/LevelCounter.h"

namespace kelvano {
namespace {

using SavedJson = nlohmann::ordered_json;

// Far beyond any board the game loads, and small enough that no cell position
// loses its whole-square precision as a float.
constexpr float kMaxSavedCoordinate = 4 * PlaySceneData::kMaxRows;
// Both lists are held to these sizes before their entries are read.
constexpr std::size_t kMaxSavedCopies = 4096;
constexpr std::size_t kMaxSavedBubbles = 256;
constexpr std::size_t kMaxSavedIdLength = 64;

// Each byte is xored in and then multiplied, so order counts. Changing the constants, the widths
// or the order of the calls changes the prints, and records already on disk would then fail
// CheckSavedLevel.
struct PrintHash {
  std::uint64_t hash = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  }
  // Counts and enum values are widened to 64 bits first, so the width of size_t makes no
  // difference.
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  void Float(float f) {
    // -0 and 0 are the same place.
    if (f == 0) f = 0;
    std::uint32_t bits;
    // Copies the bits out; reading the float through an integer pointer would be undefined
    // behaviour.
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Vec(const glm::vec3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
};

SavedJson VecJson(const glm::vec3& v) { return SavedJson::array({v.x, v.y, v.z}); }
// These names must match the key lists DecodeSavedLevel passes to Pose. A field added on one side
// only makes each record unreadable, as Keys refuses unknown and missing fields alike.
SavedJson PoseJson(const SavedPose& pose) {
  return SavedJson{{"rotation", std::string(ToString(pose.rotation))},
                   {"column", pose.position.x},
                   {"height", pose.position.y},
                   {"depth", pose.position.z},
                   {"kick", VecJson(pose.kick)}};
}

// Reads fields one by one, keeps the first problem.
struct SavedReader {
  // Once set it is not overwritten, so the message names the cause and not what followed from it.
  std::string error;

  // Returns false so that a check can report and leave in one statement.
  bool Fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }
  // Every key of `object` is one of `keys`, each present.
  bool Keys(const SavedJson& object, std::initializer_list<const char*> keys, const std::string& where) {
    if (!object.is_object()) return Fail(where + " is not an object");
    for (const auto& item : object.items()) {
      bool known = false;
      for (const char* k : keys) known = known || item.key() == k;
      if (!known) return Fail(where + " has an unknown field \"" + item.key() + "\"");
    }
    for (const char* k : keys)
      if (!object.contains(k)) return Fail(where + " lacks \"" + k + "\"");
    return true;
  }
  // Nothing comes back for a wrong type as well as for a number out of range; both bounds are
  // allowed values.
  std::optional<int> Int(const SavedJson& v, const std::string& name, int min, int max) {
    const auto i = engine::JsonInteger<int>(v);
    if (!i || *i < min || *i > max) {
      Fail("field \"" + name + "\" must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
           ", not " + engine::JsonPreview(v));
      return std::nullopt;
    }
    return i;
  }
  std::optional<float> Coordinate(const SavedJson& v, const std::string& name) {
    const auto f = engine::JsonFloat(v, -kMaxSavedCoordinate, kMaxSavedCoordinate);
    if (!f) Fail("field \"" + name + "\" must be a number within the board, not " + engine::JsonPreview(v));
    return f;
  }
  std::optional<glm::vec3> Vector(const SavedJson& v, const std::string& name) {
    // The size is settled first, as the loop below indexes three entries.
    if (!v.is_array() || v.size() != 3) {
      Fail("field \"" + name + "\" must be a list of 3 numbers");
      return std::nullopt;
    }
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
      const auto f = Coordinate(v[static_cast<std::size_t>(i)], name);
      if (!f) return std::nullopt;
      out[i] = *f;
    }
    return out;
  }
  // The key list is a parameter because a landed copy carries "pops" and a falling one does not.
  std::optional<SavedPose> Pose(const SavedJson& v, const std::string& where, std::initializer_list<const char*> keys) {
    if (!Keys(v, keys, where)) return std::nullopt;
    SavedPose pose;
    // Indexing a const object with a missing key is undefined in this JSON library; Keys above has
    // made sure that the key is there.
    const SavedJson& rotation = v["rotation"];
    bool found = false;
    for (AngelTypeEnum a :
         {AngelTypeEnum::Angel0, AngelTypeEnum::Angel90, AngelTypeEnum::Angel180, AngelTypeEnum::Angel270})
      if (rotation.is_string() && rotation.get<std::string>() == ToString(a)) {
        pose.rotation = a;
        found = true;
      }
    if (!found) {
      Fail(where + ": field \"rotation\" must be Angel0, Angel90, Angel180 or Angel270, not " +
           engine::JsonPreview(rotation));
      return std::nullopt;
    }
    // Each field is read only if the one before it was good. A present `kick` thus proves that x,
    // y and z are present too, and the one test below covers all four.
    const auto x = Coordinate(v["column"], where + ".column");
    const auto y = x ? Coordinate(v["height"], where + ".height") : std::nullopt;
    const auto z = y ? Coordinate(v["depth"], where + ".depth") : std::nullopt;
    const auto kick = z ? Vector(v["kick"], where + ".kick") : std::nullopt;
    if (!kick) return std::nullopt;
    pose.position = {*x, *y, *z};
    pose.kick = *kick;
    return pose;
  }
};

// True for an empty text; the callers check the length beforehand.
bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "YYYY-MM-DD", a real day of the Gregorian calendar.
bool IsSavedDate(const std::string& id) {
  if (id.size() != 10 || id[4] != '-' || id[7] != '-') return false;
  const std::string_view s(id);
  if (!AllDigits(s.substr(0, 4)) || !AllDigits(s.substr(5, 2)) || !AllDigits(s.substr(8, 2))) return false;
  // Cannot throw: the parts are digits only and at most four long.
  const int year = std::stoi(id.substr(0, 4)), month = std::stoi(id.substr(5, 2)), day = std::stoi(id.substr(8, 2));
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 2024-02-29 passes with 28 + 1 days. 1900-02-29 does not: 1900 divides by 100 but not by 400.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Letters, digits, '-' and '_': what a share code is made of, and nothing a
// path or a markup could take for its own.
bool IsSavedShareCode(const std::string& id) {
  if (id.empty() || id.size() > kMaxSavedIdLength) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

// DecodeSavedLevel finds a kind by walking this list, so a kind missing here can be written but
// not read back.
constexpr SavedLevelKind kSavedKinds[] = {SavedLevelKind::Numbered, SavedLevelKind::Replay, SavedLevelKind::Daily,
                                          SavedLevelKind::Player};

}  // namespace

// Adds up the counts of the landed copies; a falling copy has none.
int SavedLevel::Pops() const {
  int pops = 0;
  for (const SavedCopy& copy : landed)
    for (int p : copy.pops) pops += p;
  return pops;
}

// These words are stored in the file, so renaming one makes older records with that kind
// unreadable.
std::string_view ToString(SavedLevelKind kind) {
  switch (kind) {
    case SavedLevelKind::Numbered: return "numbered";
    case SavedLevelKind::Replay: return "replay";
    case SavedLevelKind::Daily: return "daily";
    case SavedLevelKind::Player: return "player";
  }
  return "numbered";
}

// Each list's length is hashed before its cells. Without that, a cell moved from the end of one
// list to the start of the next would leave the print unchanged. Coordinates count bit for bit, so
// even a tiny shift gives another print.
std::string LevelPrint(const LevelData& level) {
  PrintHash f;
  const auto& figures = level.LevelModel()._baseFigures;
  f.Int(static_cast<std::int64_t>(figures.size()));
  for (const FigureData& figure : figures) {
    f.Int(static_cast<int>(figure._typeFigure));
    f.Vec(figure._position);
    f.Int(static_cast<std::int64_t>(figure._partFigures.size()));
    for (const glm::vec3& cell : figure._partFigures) f.Vec(cell);
    for (const AngelFigure& layout : figure._default) {
      f.Int(static_cast<std::int64_t>(layout.PositionsList.size()));
      for (const glm::vec3& cell : layout.PositionsList) f.Vec(cell);
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the right, lowest four bits first: a hash of 0x1f ends in "1f" with zeros before
  // it. The hash is used up on the way.
  for (int i = 15; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kHex[f.hash & 15];
    f.hash >>= 4;
  }
  return out;
}

// The ordered JSON type keeps the fields in the order given here. Without a falling copy "falling"
// is written as null and not left out, since the decoder demands the key.
std::string EncodeSavedLevel(const SavedLevel& level) {
  SavedJson landed = SavedJson::array();
  for (const SavedCopy& copy : level.landed) {
    SavedJson entry = PoseJson(copy.pose);
    entry["pops"] = copy.pops;
    landed.push_back(std::move(entry));
  }
  SavedJson json{{"version", SavedLevel::kVersion},
                 {"kind", std::string(ToString(level.kind))},
                 {"id", level.id},
                 {"level", level.level},
                 {"slot", level.slot},
                 {"print", level.print},
                 {"attempts", level.attempts},
                 {"attemptCounted", level.attemptCounted},
                 {"landed", std::move(landed)},
                 {"falling", level.falling ? PoseJson(*level.falling) : SavedJson(nullptr)}};
  return json.dump(1);
}

// `foreign` becomes true only for a version that is not this one, which lets the caller tell such
// a record from a damaged one. `error` says why nothing was returned.
std::optional<SavedLevel> DecodeSavedLevel(const std::string& text, std::string& error, bool* foreign) {
  if (foreign) *foreign = false;
  std::optional<SavedJson> parsed = engine::ParseJson<SavedJson>(text, error, 8);
  if (!parsed) return std::nullopt;
  const SavedJson& json = *parsed;
  SavedReader r;
  // Hands the reader's first problem to the caller; the failure paths after this point leave
  // through it.
  auto done = [&]() -> std::optional<SavedLevel> {
    error = r.error;
    return std::nullopt;
  };
  // The version first: a record of another version may hold other fields.
  if (!json.is_object() || !json.contains("version")) {
    r.Fail("not a saved level (no \"version\")");
    return done();
  }
  const auto version = engine::JsonInteger<int>(json["version"]);
  if (!version || *version != SavedLevel::kVersion) {
    if (foreign) *foreign = true;
    r.Fail("written by another version of the game (version " + engine::JsonPreview(json["version"]) + ")");
    return done();
  }
  // From here on the fields can be indexed without asking whether they exist.
  if (!r.Keys(json,
              {"version", "kind", "id", "level", "slot", "print", "attempts", "attemptCounted", "landed", "falling"},
              "the record"))
    return done();

  SavedLevel out;
  const SavedJson& kind = json["kind"];
  bool kindFound = false;
  for (SavedLevelKind k : kSavedKinds)
    if (kind.is_string() && kind.get<std::string>() == ToString(k)) {
      out.kind = k;
      kindFound = true;
    }
  if (!kindFound) {
    r.Fail("field \"kind\" must be numbered, replay, daily or player, not " + engine::JsonPreview(kind));
    return done();
  }
  if (!json["id"].is_string()) {
    r.Fail("field \"id\" must be a text");
    return done();
  }
  out.id = json["id"].get<std::string>();
  // These two kinds are named by an id and must have -1 for level and slot; the other two need an
  // empty id and values from 0 up.
  const bool special = out.kind == SavedLevelKind::Daily || out.kind == SavedLevelKind::Player;
  if (out.kind == SavedLevelKind::Daily && !IsSavedDate(out.id)) {
    r.Fail("a daily level's \"id\" must be a date YYYY-MM-DD, not " + engine::JsonPreview(json["id"]));
    return done();
  }
  if (out.kind == SavedLevelKind::Player && !IsSavedShareCode(out.id)) {
    r.Fail("a player level's \"id\" must be a share code (letters, digits, - and _), not " +
           engine::JsonPreview(json["id"]));
    return done();
  }
  if (!special && !out.id.empty()) {
    r.Fail("a " + std::string(ToString(out.kind)) + " level has no \"id\"");
    return done();
  }
  // A level of the list is named by its counter and slot; the others by their id alone.
  const auto level = r.Int(json["level"], "level", special ? -1 : 0, special ? -1 : LevelCounter::kTop);
  const auto slot = level ? r.Int(json["slot"], "slot", special ? -1 : 0, special ? -1 : 1 << 20) : std::nullopt;
  // Chained like the fields of a pose: if `attempts` is there, so are `level` and `slot`.
  const auto attempts = slot ? r.Int(json["attempts"], "attempts", 0, SavedLevel::kMaxAttempts) : std::nullopt;
  if (!attempts) return done();
  out.level = *level;
  out.slot = *slot;
  out.attempts = *attempts;
  const SavedJson& print = json["print"];
  // Matches what LevelPrint writes, so capital digits are refused too.
  if (!print.is_string() || print.get<std::string>().size() != 16 ||
      print.get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos) {
    r.Fail("field \"print\" must be 16 hexadecimal digits, not " + engine::JsonPreview(print));
    return done();
  }
  out.print = print.get<std::string>();
  if (!json["attemptCounted"].is_boolean()) {
    r.Fail("field \"attemptCounted\" must be true or false");
    return done();
  }
  out.attemptCounted = json["attemptCounted"].get<bool>();
  if (out.attemptCounted && out.attempts < 1) {
    r.Fail("an attempt counted leaves \"attempts\" at 1 or more");
    return done();
  }

  const SavedJson& landed = json["landed"];
  if (!landed.is_array() || landed.size() > kMaxSavedCopies) {
    r.Fail("field \"landed\" must be a list of at most " + std::to_string(kMaxSavedCopies) + " copies");
    return done();
  }
  for (std::size_t i = 0; i < landed.size(); ++i) {
    const std::string where = "landed[" + std::to_string(i) + "]";
    const auto pose = r.Pose(landed[i], where, {"rotation", "column", "height", "depth", "kick", "pops"});
    if (!pose) return done();
    SavedCopy copy{*pose, {}};
    const SavedJson& pops = landed[i]["pops"];
    if (!pops.is_array() || pops.size() > kMaxSavedBubbles) {
      r.Fail(where + ": field \"pops\" must be a list of at most " + std::to_string(kMaxSavedBubbles) + " numbers");
      return done();
    }
    for (const SavedJson& p : pops) {
      // At most 2 for each bubble, the figure CheckSavedLevel uses to tell a won level.
      const auto n = r.Int(p, where + ".pops", 0, 2);
      if (!n) return done();
      copy.pops.push_back(*n);
    }
    out.landed.push_back(std::move(copy));
  }
  // Null means that no copy was falling. Whether one may fall depends on the level and is left to
  // CheckSavedLevel.
  if (!json["falling"].is_null()) {
    out.falling = r.Pose(json["falling"], "falling", {"rotation", "column", "height", "depth", "kick"});
    if (!out.falling) return done();
  }
  // An empty error goes with a returned level, whatever the caller's string held before.
  error.clear();
  return out;
}

// Returns an empty string when the record fits, otherwise the reason. The print is compared before
// anything else about the level, as the later checks would mean nothing against another one.
std::string CheckSavedLevel(const SavedLevel& saved, const LevelData& data) {
  if (!data.Loaded()) return "its level could not be loaded";
  if (saved.print != LevelPrint(data)) return "the level list changed (another level in its place)";
  const auto& figures = data.LevelModel()._baseFigures;
  // Also keeps figures[i] in range in the loop below.
  if (saved.landed.size() > figures.size())
    return std::to_string(saved.landed.size()) + " copies landed on a level of " + std::to_string(figures.size());
  // Pops begin once the last copy has landed, so falling and popping exclude each other. A level
  // with 6 bubbles is won at 12 pops; a record with 11 still passes.
  const bool allLanded = saved.landed.size() == figures.size();
  if (allLanded && saved.falling) return "a copy falls after the last one landed";
  if (!allLanded && saved.Pops() > 0) return "pops before the toy is complete";
  if (allLanded && saved.Pops() >= 2 * data.LevelModel().BubbleCount()) return "every bubble popped: the level is won";
  for (std::size_t i = 0; i < saved.landed.size(); ++i) {
    const SavedCopy& copy = saved.landed[i];
    const FigureData& base = figures[i];
    if (static_cast<int>(copy.pops.size()) != base.BubbleCount())
      return "copy " + std::to_string(i) + " has pops for " + std::to_string(copy.pops.size()) + " bubbles, not " +
             std::to_string(base.BubbleCount());
    // A landed copy counted only because it lay on its ghost; one that does not is no copy of this level.
    const auto& layout = base._default[static_cast<std::size_t>(copy.pose.rotation)].PositionsList;
    if (layout.size() != base._partFigures.size()) return "copy " + std::to_string(i) + " has no such rotation";
    std::vector<glm::vec3> cells, ghost;
    // World position is the pose plus the layout's local cell; the saved kick plays no part here.
    for (const glm::vec3& local : layout) cells.push_back(copy.pose.position + local);
    for (int c = 0; c < base.BubbleCount(); ++c) ghost.push_back(base.CellWorldPosition(c));
    // Uses the landing test of the play rules, so a record is held to the same tolerance as a copy
    // landing in play.
    if (!CoversGhost(cells, ghost)) return "copy " + std::to_string(i) + " does not lie on its ghost";
  }
  if (saved.falling) {
    // Copies are matched to figures in order, so the falling one belongs to the first not yet
    // landed. The index is in range because a falling copy beside a full list was refused above.
    const FigureData& next = figures[saved.landed.size()];
    if (next._default[static_cast<std::size_t>(saved.falling->rotation)].PositionsList.size() !=
        next._partFigures.size())
      return "the falling copy has no such rotation";
    for (const glm::vec3& local : next._default[static_cast<std::size_t>(saved.falling->rotation)].PositionsList) {
      const glm::vec3 at = saved.falling->position + local;
      // Only the sides and the bottom are tested: a copy may reach above the board, and squares
      // already taken are not looked at here.
      if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(PlaySceneData::kMaxColumns))
        return "the falling copy lies off the board";
    }
  }
  return {};
}

// Asked for anew at each use, so a data folder that moves is followed.
std::string SavedLevelFile::Path() { return engine::Application::PersistentDataPath() + "/" + SavedLevel::kFileName; }

bool SavedLevelFile::Write(const SavedLevel& level) {
  return engine::AtomicFile::Write(Path(), EncodeSavedLevel(level));
}

// Three outcomes: a level; nothing with `dropped` empty, when there is no record; nothing with the
// reason in `dropped`.
std::optional<SavedLevel> SavedLevelFile::Read(std::string& dropped, bool* special) {
  dropped.clear();
  if (special) *special = false;
  const std::string path = Path();
  engine::FileSystem& fs = engine::FileSystem::Current();
  // Comes first, so that neither the clearing of leftovers nor the read touches such a path.
  if (fs.IsSpecial(path)) {
    if (special) *special = true;
    dropped = "\"" + path + "\" is not a regular file; it is left as it is";
    return std::nullopt;
  }
  engine::AtomicFile::RemoveLeftovers(path);
  // Refuses a huge file before it is read into memory. A missing stamp is no failure here; the
  // read below settles that.
  if (auto stamp = fs.Stamp(path); stamp && stamp->size > SavedLevel::kMaxBytes) {
    dropped = "unreadable (larger than " + std::to_string(SavedLevel::kMaxBytes) + " bytes)";
    return std::nullopt;
  }
  engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(path);
  if (read.status == engine::FileSystem::ReadStatus::Missing) return std::nullopt;
  if (read.status != engine::FileSystem::ReadStatus::Ok) {
    dropped = "unreadable (" + read.error + ")";
    return std::nullopt;
  }
  // Tested again on the bytes actually read, as the file can have grown since the stamp or had
  // none.
  if (static_cast<long long>(read.data.size()) > SavedLevel::kMaxBytes) {
    dropped = "unreadable (larger than " + std::to_string(SavedLevel::kMaxBytes) + " bytes)";
    return std::nullopt;
  }
  std::string error;
  bool foreign = false;
  std::optional<SavedLevel> level = DecodeSavedLevel(read.data, error, &foreign);
  // A record of another version is not called unreadable; its message already explains it.
  if (!level) dropped = foreign ? error : "unreadable (" + error + ")";
  return level;
}

void SavedLevelFile::Remove() { engine::AtomicFile::Remove(Path()); }

}  // namespace kelvano
