/*
 * Turns the catalogue's JSON text into a list of entries, all or nothing. Load fetches the text
 * and hands it to Parse, which walks the `_objectData` array and reads each entry through small
 * helpers. The JSON reader records a fault under the field's path, the helper throws Malformed
 * with the reader's error, and Parse catches it, logs it and returns nothing.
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

// Thrown with the reader's line once it holds a fault, so the entry's fields
// read one after the other and the first bad one is named.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const Json& Field(engine::JsonReader& r, const Json& entry, const std::string& where, const char* key) {
  if (const Json* value = r.Field(entry, key, where + "." + key)) return *value;
  throw Malformed(r.Error());
}

std::int32_t Int32(engine::JsonReader& r, const Json& entry, const std::string& where, const char* key) {
  std::int32_t out = 0;
  if (r.Int(entry, key, where + "." + key, out)) return out;
  throw Malformed(r.Error());
}

std::string Text(engine::JsonReader& r, const Json& entry, const std::string& where, const char* key) {
  std::string out;
  if (r.String(entry, key, where + "." + key, out)) return out;
  throw Malformed(r.Error());
}

// Authors write the names ("Popit3"); the stored numbers are accepted too.
TypeObjectEnum TypeObject(engine::JsonReader& r, const Json& entry, const std::string& where) {
  const Json& v = Field(r, entry, where, "_typeObject");
  std::optional<TypeObjectEnum> type;
  if (v.is_string()) type = TypeObjectFromName(v.get<std::string>());
  if (auto number = engine::JsonInteger<int>(v)) type = TypeObjectFromValue(*number);
  // A value that matches no identity is no fault to the reader by itself, so it is recorded here
  // first; Error() then has the text for the throw.
  if (!type) r.FailField(where + "._typeObject", "is " + engine::JsonPreview(v) + ", no object identity");
  if (!type) throw Malformed(r.Error());
  return *type;
}

TypeCategoryEnum Category(engine::JsonReader& r, const Json& entry, const std::string& where) {
  const Json& v = Field(r, entry, where, "_typeCategory");
  std::optional<TypeCategoryEnum> category;
  if (v.is_string()) category = TypeCategoryFromName(v.get<std::string>());
  // The cast would take any number, so the bounds do the checking: 3 is Technic, 4 leaves
  // `category` empty. A new category needs this limit raised and its name added to both
  // TypeCategoryName and TypeCategoryFromName.
  if (auto number = engine::JsonInteger<int>(v); number && *number >= 0 && *number <= 3)
    category = static_cast<TypeCategoryEnum>(*number);
  if (!category) r.FailField(where + "._typeCategory", "is " + engine::JsonPreview(v) + ", no category");
  if (!category) throw Malformed(r.Error());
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
  return {};
}

std::optional<TypeCategoryEnum> TypeCategoryFromName(std::string_view name) {
  // Compares against TypeCategoryName, so each spelling is defined once; the match is exact,
  // including case.
  for (auto c : {TypeCategoryEnum::Popit, TypeCategoryEnum::Toy, TypeCategoryEnum::Other, TypeCategoryEnum::Technic})
    if (TypeCategoryName(c) == name) return c;
  return std::nullopt;
}

// The pointer leads into this config's own vector, so it must not be used after the config is
// gone.
const ObjectData* ObjectConfig::Find(TypeObjectEnum typeObject) const {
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
  engine::JsonReader r(engine::Assets::MalformedText(source, ""));
  try {
    const std::optional<Json> doc = r.ParseObject(text);
    // One null check covers both text that gives no JSON object and a list that cannot be read.
    // `list` points into `doc`, which has to stay alive through the loop.
    const Json* list = doc ? r.Array(*doc, "_objectData", "_objectData") : nullptr;
    if (!list) throw Malformed(r.Error());
    // Qualified because inside the class ObjectData names the accessor. Entries gather here first,
    // so a fault in a later one discards them all.
    std::vector<kelvano::ObjectData> entries;
    entries.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Json& e = (*list)[i];
      const std::string where = "_objectData[" + std::to_string(i) + "]";
      if (!e.is_object()) r.FailField(where, "must be an object");
      if (r.Failed()) throw Malformed(r.Error());
      // One field after the other, so the error names the first bad one.
      TypeObjectEnum type = TypeObject(r, e, where);
      // Written straight into the emplace_back call, these reads could run in any order, since C++
      // leaves the order of argument evaluation open.
      TypeCategoryEnum category = Category(r, e, where);
      std::string world = Text(r, e, where, "_objectWorld");
      std::int32_t costObject = Int32(r, e, where, "_costObject");
      std::string key = Text(r, e, where, "_keyNameObject");
      std::string icon = Text(r, e, where, "_iconObject");
      std::int32_t costMoney = Int32(r, e, where, "_costMoney");
      std::int32_t countBuy = Int32(r, e, where, "_countBuyObject");
      entries.emplace_back(type, category, std::move(world), costObject, std::move(key), std::move(icon), costMoney,
                           countBuy);
    }
    return ObjectConfig(std::move(entries));
  } catch (const Malformed& e) {
    engine::Log::Error(e.what());
  }
  return std::nullopt;
}

}  // namespace kelvano
