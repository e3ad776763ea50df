#include "profile/ProfileCodec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/JsonRead.h"
#include "util/Base64.h"

namespace kelvano {
namespace {

using OrderedJson = nlohmann::ordered_json;

struct WrongData : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// 0.1f widened to double prints as 0.10000000149011612; go through the float's
// shortest decimal form so the file says 0.1. A volume that is not finite
// would be written as null and make the file unreadable, so it is written as
// the value of a new record.
double VolumeForJson(float value) {
  if (!std::isfinite(value)) value = 1.0f;
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  double widened = value;
  // For 0.1f the text is "0.1", which is then read as the double nearest 0.1.
  if (ec == std::errc()) std::from_chars(text, end, widened);
  return widened;
}

const char* TypeName(const OrderedJson& v) { return v.type_name(); }

template <typename Int>
Int Integer(const OrderedJson& v, const std::string& where) {
  using Limits = std::numeric_limits<Int>;
  if (v.is_number_integer()) {
    // An integer too big for Int yields no value here and falls through to the out-of-range error
    // at the end.
    if (auto i = engine::JsonInteger<Int>(v)) return *i;
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) throw WrongData(where + " must be an integer, not " + v.dump());
    // 2^63 itself is out of range; every double below it converts exactly.
    if (d >= static_cast<double>(Limits::min()) &&
        d < -static_cast<double>(Limits::min()) && d <= static_cast<double>(Limits::max()))
      return static_cast<Int>(d);
  } else {
    throw WrongData(where + " must be an integer, not " + TypeName(v));
  }
  throw WrongData(where + " is out of range: " + v.dump());
}

float Volume(const OrderedJson& v, const std::string& where) {
  if (!v.is_number()) throw WrongData(where + " must be a number, not " + TypeName(v));
  double d = v.get<double>();
  // Tested before the narrowing, since converting a double beyond float's range is undefined.
  // Volumes are not held to 0..1 here: 2.5 is accepted as it stands.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw WrongData(where + " is out of range: " + v.dump());
  return static_cast<float>(d);
}

bool Bool(const OrderedJson& v, const std::string& where) {
  if (!v.is_boolean()) throw WrongData(where + " must be true or false, not " + TypeName(v));
  return v.get<bool>();
}

std::string Text(const OrderedJson& v, const std::string& where) {
  if (!v.is_string()) throw WrongData(where + " must be a string, not " + TypeName(v));
  return v.get<std::string>();
}

// Null means the key is absent, and the caller then keeps the default or, for PlayerData, refuses
// the profile. A key whose value is JSON null is found, so it reaches the type check and is
// refused.
const OrderedJson* Find(const OrderedJson& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

ObjectPlayer ReadObjectPlayer(const OrderedJson& v, const std::string& where) {
  if (!v.is_object()) throw WrongData(where + " must be an object, not " + TypeName(v));
  ObjectPlayer entry;
  // Identities the game does not know (written by a later version) are kept as numbers.
  if (auto* x = Find(v, "TypeObject")) entry.TypeObject = static_cast<TypeObjectEnum>(Integer<std::int32_t>(*x, where + ".TypeObject"));
  if (auto* x = Find(v, "count")) entry.count = Integer<std::int32_t>(*x, where + ".count");
  return entry;
}

PlayerData ReadPlayerData(const OrderedJson& v) {
  if (!v.is_object()) throw WrongData(std::string("PlayerData must be an object, not ") + TypeName(v));
  PlayerData player;
  if (auto* x = Find(v, "adsDisabled")) player.adsDisabled = Bool(*x, "PlayerData.adsDisabled");
  if (auto* x = Find(v, "Money")) player.Money = Integer<std::int64_t>(*x, "PlayerData.Money");
  if (auto* x = Find(v, "IdLastLevel")) player.IdLastLevel = Integer<std::int32_t>(*x, "PlayerData.IdLastLevel");
  if (auto* x = Find(v, "NickName")) player.NickName = Text(*x, "PlayerData.NickName");
  if (auto* x = Find(v, "ObjectPlayer")) {
    if (!x->is_array()) throw WrongData(std::string("PlayerData.ObjectPlayer must be an array, not ") + TypeName(*x));
    player.ObjectPlayer.clear();
    player.ObjectPlayer.reserve(x->size());
    for (std::size_t i = 0; i < x->size(); ++i)
      player.ObjectPlayer.push_back(ReadObjectPlayer((*x)[i], "PlayerData.ObjectPlayer[" + std::to_string(i) + "]"));
  }
  // Profiles from before stars and owed rewards lack these: nothing won, nothing owed.
  if (auto* x = Find(v, "LevelStars")) player.LevelStars = Text(*x, "PlayerData.LevelStars");
  if (auto* x = Find(v, "LevelStarsFrom"))
    player.LevelStarsFrom = Integer<std::int32_t>(*x, "PlayerData.LevelStarsFrom");
  if (auto* x = Find(v, "RewardOwed")) player.RewardOwed = Integer<std::int64_t>(*x, "PlayerData.RewardOwed");
  return player;
}

GameData ReadGameData(const OrderedJson& v) {
  if (!v.is_object()) throw WrongData(std::string("the profile must be a JSON object, not ") + TypeName(v));
  // Version is not read, so the result carries the Version of a new record, whatever the file
  // says.
  GameData data;
  if (auto* x = Find(v, "SoundValue")) data.SoundValue = Volume(*x, "SoundValue");
  if (auto* x = Find(v, "MusicValue")) data.MusicValue = Volume(*x, "MusicValue");
  if (auto* x = Find(v, "Vibration")) data.Vibration = Bool(*x, "Vibration");
  if (auto* x = Find(v, "TimeShowRateUse")) data.TimeShowRateUse = Bool(*x, "TimeShowRateUse");
  auto* player = Find(v, "PlayerData");
  if (!player) throw WrongData("PlayerData is missing");
  data.PlayerData = ReadPlayerData(*player);
  if (auto* x = Find(v, "TypeLanguage"))
    data.TypeLanguage = static_cast<TypeLanguageEnum>(Integer<std::int32_t>(*x, "TypeLanguage"));
  return data;
}

}  // namespace

nlohmann::ordered_json ProfileCodec::ToJson(const PlayerData& player) {
  OrderedJson objects = OrderedJson::array();
  for (const auto& entry : player.ObjectPlayer) {
    OrderedJson o = OrderedJson::object();
    o["TypeObject"] = static_cast<std::int32_t>(entry.TypeObject);
    o["count"] = entry.count;
    objects.push_back(std::move(o));
  }
  OrderedJson j = OrderedJson::object();
  j["adsDisabled"] = player.adsDisabled;
  j["Money"] = player.Money;
  j["IdLastLevel"] = player.IdLastLevel;
  j["NickName"] = player.NickName;
  j["ObjectPlayer"] = std::move(objects);
  // Written only when they hold something, so a profile without stars or an
  // owed reward keeps the exact form every earlier version wrote and reads.
  if (!player.LevelStars.empty()) {
    j["LevelStars"] = player.LevelStars;
    j["LevelStarsFrom"] = player.LevelStarsFrom;
  }
  if (player.RewardOwed != 0) j["RewardOwed"] = player.RewardOwed;
  return j;
}

nlohmann::ordered_json ProfileCodec::ToJson(const GameData& data) {
  OrderedJson j = OrderedJson::object();
  j["Version"] = data.Version;
  j["SoundValue"] = VolumeForJson(data.SoundValue);
  j["MusicValue"] = VolumeForJson(data.MusicValue);
  j["Vibration"] = data.Vibration;
  j["TimeShowRateUse"] = data.TimeShowRateUse;
  // Every field is always written; a record without a player (only before the
  // store's first frame) is written with a new one, so the file stays loadable.
  j["PlayerData"] = ToJson(data.PlayerData ? *data.PlayerData : PlayerData{});
  j["TypeLanguage"] = static_cast<std::int32_t>(data.TypeLanguage);
  return j;
}

std::string ProfileCodec::ToJsonText(const GameData& data) {
  // A nickname with broken UTF-8 must not make the save throw.
  return ToJson(data).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string ProfileCodec::Encode(const GameData& data) { return Base64::Encode(ToJsonText(data)); }

ProfileReadResult ProfileCodec::FromJson(const nlohmann::ordered_json& json) {
  ProfileReadResult r;
  // `r.data` is assigned after the whole tree has been read, so a throw leaves it empty. WrongData
  // comes from the checks above, OrderedJson::exception from the JSON library itself; neither type
  // derives from the other, hence two handlers.
  try {
    r.data = ReadGameData(json);
  } catch (const WrongData& e) {
    r.error = e.what();
  } catch (const OrderedJson::exception& e) {
    r.error = e.what();
  }
  return r;
}

ProfileReadResult ProfileCodec::FromJsonText(std::string_view text) {
  std::string problem;
  std::optional<OrderedJson> json = engine::ParseJson<OrderedJson>(text, problem);
  if (!json) {
    ProfileReadResult r;
    r.error = "not JSON: " + problem;
    return r;
  }
  return FromJson(*json);
}

ProfileReadResult ProfileCodec::Decode(std::string_view fileText) {
  ProfileReadResult r;
  // Checked ahead of Base64 so that an empty or whitespace-only file is reported as empty, not as
  // a decoding or JSON error.
  bool blank = fileText.find_first_not_of(" \t\r\n") == std::string_view::npos;
  if (blank) {
    r.error = "empty file";
    return r;
  }
  auto plain = Base64::Decode(fileText);
  if (!plain) {
    r.error = "not Base64";
    return r;
  }
  return FromJsonText(*plain);
}

}  // namespace kelvano
