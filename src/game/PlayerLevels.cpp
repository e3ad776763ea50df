/*
 * Holds the player's levels in memory and mirrors them in one JSON file. The file is read on first
 * use, and the methods that need the list call Load themselves, so callers need no set-up. A
 * change is built on a copy and handed to Save, which adopts it only once it is written, so memory
 * never runs ahead of the file. The same decoder serves to load the file and to judge it when it
 * is replaced.
 */
#include "game/PlayerLevels.h"

#include "game/PlayerLevelCode.h"
#include "platform/Application.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/RunContext.h"

namespace kelvano {
namespace {

// The path is kept beside the list to notice when the data folder has moved.
struct HeldPlayerLevels {
  std::optional<PlayerLevels> levels;
  std::string path;
};

}  // namespace

std::string EncodePlayerLevels(const std::vector<PlayerLevelEntry>& levels) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& entry : levels) list.push_back({{"code", entry._code}, {"name", entry._name}});
  return nlohmann::json{{"version", 1}, {"levels", list}}.dump(1) + "\n";
}

// Two grades of failure: a text that is no list returns nothing, while a bad entry is skipped and
// the rest kept. `error` and `dropped` may both be null.
std::optional<std::vector<PlayerLevelEntry>> DecodePlayerLevels(const std::string& text, std::string* error,
                                                                std::vector<std::string>* dropped) {
  auto fail = [error](const std::string& why) -> std::optional<std::vector<PlayerLevelEntry>> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string parseError;
  auto json = engine::ParseJson(text, parseError, 4);
  if (!json) return fail(parseError);
  if (!json->is_object() || !json->contains("levels") || !(*json)["levels"].is_array())
    return fail("no \"levels\" list");
  std::vector<PlayerLevelEntry> levels;
  for (const auto& item : (*json)["levels"]) {
    // Counts the entries kept, so bad ones take up no room. Once 100 are in, whatever follows is
    // passed over with a single note.
    if (static_cast<int>(levels.size()) >= PlayerLevels::kMaxLevels) {
      if (dropped) dropped->push_back("more than " + std::to_string(PlayerLevels::kMaxLevels) + " levels");
      break;
    }
    const bool shaped = item.is_object() && item.contains("code") && item["code"].is_string() &&
                        item.contains("name") && item["name"].is_string();
    if (!shaped) {
      if (dropped) dropped->push_back("an entry without a code and a name");
      continue;
    }
    PlayerLevelEntry entry{item["code"].get<std::string>(), item["name"].get<std::string>()};
    CodeFault fault = CodeFault::None;
    // The length is tested as well because DecodeLevelCode also reads a whole link of up to 640
    // characters, and an entry must not be that long.
    if (!DecodeLevelCode(entry._code, &fault) || entry._code.size() > kMaxCodeChars) {
      if (dropped) dropped->push_back(std::string("a level whose code does not read (") + CodeFaultKey(fault) + ")");
      continue;
    }
    if (SanitizeLevelName(entry._name) != entry._name || entry._name.empty()) {
      if (dropped) dropped->push_back("a level with a name the game does not give");
      continue;
    }
    levels.push_back(std::move(entry));
  }
  return levels;
}

PlayerLevels::PlayerLevels(std::string path) : path_(std::move(path)) {}

// Replacing the list destroys the old one, so a reference taken from Levels() must not be kept
// across a move of the folder.
PlayerLevels& PlayerLevels::Current() {
  HeldPlayerLevels& held = engine::RunContext::Current().Keep<HeldPlayerLevels>();
  const std::string path = engine::Application::PersistentDataPath() + "/" + kFileName;
  // A test or a launch that moves the data folder gets the list kept there.
  if (!held.levels || held.path != path) {
    held.levels.emplace(path);
    held.path = path;
  }
  return *held.levels;
}

void PlayerLevels::Load() const {
  if (loaded_) return;
  // Set before reading, so a missing or bad file is not read again at each call; the list then
  // stays empty.
  loaded_ = true;
  levels_.clear();
  std::vector<std::string> dropped;
  engine::AtomicFile::LoadWithBackup(
      path_, "Player levels file",
      [this, &dropped](const std::string& bytes) {
        // An empty return means the bytes are accepted, otherwise it is the reason. The members
        // are set only on acceptance, so a refused file leaves nothing behind when the backup is
        // read next.
        std::string error;
        std::vector<std::string> left;
        auto levels = DecodePlayerLevels(bytes, &error, &left);
        if (!levels) return error;
        levels_ = std::move(*levels);
        dropped = std::move(left);
        return std::string();
      },
      kMaxBytes, &good_);
  // Logged after loading, so the warnings concern the file that was taken.
  for (const auto& why : dropped) engine::Log::Warning("Player levels file \"" + path_ + "\": left out " + why);
}

const std::vector<PlayerLevelEntry>& PlayerLevels::Levels() const {
  Load();
  return levels_;
}

// Compares the text exactly. Rename changes a level's code, so the one from before no longer finds
// it.
int PlayerLevels::Find(const std::string& code) const {
  Load();
  for (std::size_t i = 0; i < levels_.size(); ++i)
    if (levels_[i]._code == code) return static_cast<int>(i);
  return -1;
}

bool PlayerLevels::Save(const std::vector<PlayerLevelEntry>& levels) {
  const bool written = engine::AtomicFile::WriteKeepingGoodBackup(
      path_, EncodePlayerLevels(levels), "Player levels file",
      [](const std::string& bytes) {
        std::string error;
        // Judges a file by whether it reads as a list; dropped entries do not make it bad.
        return DecodePlayerLevels(bytes, &error) ? std::string() : error;
      },
      kMaxBytes, &good_);
  if (written) levels_ = levels;
  return written;
}

// A known code is answered before the list's size is checked, so a full list still reports Known
// with its index. `index` is left alone on Full and Failed.
PlayerLevels::AddResult PlayerLevels::Add(const std::string& code, const std::string& name, int* index) {
  Load();
  if (const int at = Find(code); at >= 0) {
    if (index) *index = at;
    return AddResult::Known;
  }
  if (static_cast<int>(levels_.size()) >= kMaxLevels) return AddResult::Full;
  const std::string clean = SanitizeLevelName(name);
  if (!DecodeLevelCode(code) || clean.empty()) return AddResult::Failed;
  // Worked on as a copy: if the write fails, levels_ has not changed.
  std::vector<PlayerLevelEntry> next = levels_;
  next.insert(next.begin(), PlayerLevelEntry{code, clean});
  if (!Save(next)) return AddResult::Failed;
  if (index) *index = 0;
  return AddResult::Added;
}

bool PlayerLevels::Rename(int index, const std::string& name) {
  Load();
  const std::string clean = SanitizeLevelName(name);
  if (index < 0 || index >= static_cast<int>(levels_.size()) || clean.empty()) return false;
  std::vector<PlayerLevelEntry> next = levels_;
  PlayerLevelEntry& entry = next[static_cast<std::size_t>(index)];
  // The code carries the name too, so a level shared after a rename arrives with it.
  std::optional<Drawing> drawing = DecodeLevelCode(entry._code);
  if (!drawing) return false;
  // Only the name changes in the decoded drawing; encoding it again yields a new code with a new
  // checksum.
  drawing->_name = clean;
  entry._code = EncodeLevelCode(*drawing);
  entry._name = clean;
  return Save(next);
}

bool PlayerLevels::Remove(int index) {
  Load();
  // Checked before the erase, which needs a valid position.
  if (index < 0 || index >= static_cast<int>(levels_.size())) return false;
  std::vector<PlayerLevelEntry> next = levels_;
  next.erase(next.begin() + index);
  return Save(next);
}

}  // namespace kelvano
