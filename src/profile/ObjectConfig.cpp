/*
 * Turns the catalogue's JSON text into an ObjectConfig, all or nothing. Load fetches the text and
 * hands it to Parse, which walks _objectData and reads each entry through small typed readers.
 * Those readers throw Malformed with the path of the bad value; Parse catches it, reports the
 * message under the source name and returns nothing, so one bad entry costs the whole list. Find
 * then searches that list by identity.
 */
#include "profile/ObjectConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace kelvano {
namespace {

using Json = nlohmann::json;

// A type of its own, so that Parse's catch takes the readers' refusals and lets other exceptions,
// such as a failed allocation, pass.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The returned reference points into `entry`, so it lives no longer than the parsed document. A
// key holding null counts as present and is left to the caller's type check.
const Json& Field(const Json& entry, const std::string& where, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end()) throw Malformed(where + "." + key + " is missing");
  return *it;
}

std::int32_t Int32(const Json& entry, const std::string& where, const char* key) {
  if (auto v = engine::JsonInteger<std::int32_t>(Field(entry, where, key))) return *v;
  throw Malformed(where + "." + key + " must be a 32-bit integer");
}

std::string Text(const Json& entry, const std::string& where, const char* key) {
  const Json& v = Field(entry, where, key);
  if (!v.is_string()) throw Malformed(where + "." + key + " must be a string");
  return v.get<std::string>();
}

// Authors write the names ("Popit3"); the stored numbers are accepted too.
TypeObjectEnum TypeObject(const Json& entry, const std::string& where) {
  const Json& v = Field(entry, where, "_typeObject");
  // Stays empty when the name or number is not in kTypeObjectNames: "Popit3" and 102 both give
  // Popit3, while 150 is refused below.
  std::optional<TypeObjectEnum> type;
  if (v.is_string()) type = TypeObjectFromName(v.get<std::string>());
  if (auto number = engine::JsonInteger<int>(v)) type = TypeObjectFromValue(*number);
  if (!type) throw Malformed(where + "._typeObject " + engine::JsonPreview(v) + " is no object identity");
  return *type;
}

TypeCategoryEnum Category(const Json& entry, const std::string& where) {
  const Json& v = Field(entry, where, "_typeCategory");
  std::optional<TypeCategoryEnum> category;
  if (v.is_string()) category = TypeCategoryFromName(v.get<std::string>());
  // The range test has to come before the cast, which would take any number: 3 becomes Technic, 4
  // leaves `category` empty and is refused. A new category needs this bound raised, and a place in
  // TypeCategoryName and TypeCategoryFromName.
  if (auto number = engine::JsonInteger<int>(v); number && *number >= 0 && *number <= 3)
    category = static_cast<TypeCategoryEnum>(*number);
  if (!category) throw Malformed(where + "._typeCategory " + engine::JsonPreview(v) + " is no category");
  return *category;
}

}  // namespace

std::string_view TypeCategoryName(TypeCategoryEnum category) {
  switch (category) {
    case TypeCategoryEnum::Popit: return "Popit";
    case TypeCategoryEnum::Toy: return "Toy";
    case TypeCategoryEnum::Other: return "Other";
    case TypeCategoryEnum::Technic: return "Technic";
  }
  // Reached for a number cast to the enum that is none of the four.
  return {};
}

std::optional<TypeCategoryEnum> TypeCategoryFromName(std::string_view name) {
  for (auto c : {TypeCategoryEnum::Popit, TypeCategoryEnum::Toy, TypeCategoryEnum::Other, TypeCategoryEnum::Technic})
    if (TypeCategoryName(c) == name) return c;
  return std::nullopt;
}

const ObjectData* ObjectConfig::Find(TypeObjectEnum typeObject) const {
  // With duplicate identities the earliest entry wins. The pointer aims into _objectData and must
  // not outlive this config.
  for (const auto& data : _objectData)
    if (data.TypeObject() == typeObject) return &data;
  return nullptr;
}

std::optional<ObjectConfig> ObjectConfig::Load(const std::string& assetName) {
  auto text = engine::Assets::ReadText(assetName);
  if (!text) return std::nullopt;
  return Parse(*text, assetName);
}

std::optional<ObjectConfig> ObjectConfig::Parse(std::string_view text, const std::string& source) {
  try {
    std::string problem;
    std::optional<Json> parsed = engine::ParseJson(text, problem);
    if (!parsed) throw Malformed("not JSON: " + problem);
    const Json& doc = *parsed;
    if (!doc.is_object()) throw Malformed("the top level must be an object");
    auto list = doc.find("_objectData");
    if (list == doc.end() || !list->is_array()) throw Malformed("_objectData must be an array");
    std::vector<kelvano::ObjectData> entries;
    entries.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Json& e = (*list)[i];
      // Prefix for the error messages, for example "_objectData[2]._costMoney is missing".
      const std::string where = "_objectData[" + std::to_string(i) + "]";
      if (!e.is_object()) throw Malformed(where + " must be an object");
      // One field after the other, so the error names the first bad one.
      TypeObjectEnum type = TypeObject(e, where);
      TypeCategoryEnum category = Category(e, where);
      std::string world = Text(e, where, "_objectWorld");
      std::int32_t costObject = Int32(e, where, "_costObject");
      std::string key = Text(e, where, "_keyNameObject");
      std::string icon = Text(e, where, "_iconObject");
      std::int32_t costMoney = Int32(e, where, "_costMoney");
      std::int32_t countBuy = Int32(e, where, "_countBuyObject");
      entries.emplace_back(type, category, std::move(world), costObject, std::move(key), std::move(icon), costMoney,
                           countBuy);
    }
    return ObjectConfig(std::move(entries));
  } catch (const Malformed& e) {
    engine::Assets::ReportMalformed(source, e.what());
  }
  return std::nullopt;
}

}  // namespace kelvano
