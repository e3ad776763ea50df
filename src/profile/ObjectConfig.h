#pragma once
// The catalogue of collectable objects (asset "ObjectConfig.json"): identity,
// category, world template, prices, name key and icon of each.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/TypeObjectEnum.h"

namespace kelvano {

enum class TypeCategoryEnum : std::int32_t {
  Popit = 0,
  Toy = 1,
  Other = 2,
  Technic = 3,
};

// One catalogue entry, as authored.
class ObjectData {
 public:
  ObjectData() = default;
  ObjectData(TypeObjectEnum typeObject, TypeCategoryEnum typeCategory, std::string objectWorld, std::int32_t costObject,
             std::string keyNameObject, std::string iconObject, std::int32_t costMoney, std::int32_t countBuyObject)
      : _typeObject(typeObject),
        _typeCategory(typeCategory),
        _objectWorld(std::move(objectWorld)),
        _costObject(costObject),
        _keyNameObject(std::move(keyNameObject)),
        _iconObject(std::move(iconObject)),
        _costMoney(costMoney),
        _countBuyObject(countBuyObject) {}

  TypeObjectEnum TypeObject() const { return _typeObject; }
  TypeCategoryEnum TypeCategory() const { return _typeCategory; }
  // Name of the scene template that shows the object in the world.
  const std::string& ObjectWorld() const { return _objectWorld; }
  std::int32_t CostObject() const { return _costObject; }
  // Localisation key of the object's name.
  const std::string& KeyNameObject() const { return _keyNameObject; }
  // Asset name of the icon sprite.
  const std::string& IconObject() const { return _iconObject; }
  std::int32_t CostMoney() const { return _costMoney; }
  std::int32_t CountBuyObject() const { return _countBuyObject; }

 private:
  TypeObjectEnum _typeObject = TypeObjectEnum::Object1;
  TypeCategoryEnum _typeCategory = TypeCategoryEnum::Other;
  std::string _objectWorld;
  std::int32_t _costObject = 0;
  std::string _keyNameObject;
  std::string _iconObject;
  std::int32_t _costMoney = 0;
  std::int32_t _countBuyObject = 0;
};

class ObjectConfig {
 public:
  static constexpr const char* kAssetName = "ObjectConfig.json";

  ObjectConfig() = default;
  explicit ObjectConfig(std::vector<kelvano::ObjectData> objectData) : _objectData(std::move(objectData)) {}

  // The entries in the asset's order.
  const std::vector<kelvano::ObjectData>& ObjectData() const { return _objectData; }
  // The first entry with that identity, or null.
  const kelvano::ObjectData* Find(TypeObjectEnum typeObject) const;

  // Reads the asset; a missing or malformed one gives one error line naming it
  // and what is wrong, and nothing.
  static std::optional<ObjectConfig> Load(const std::string& assetName = kAssetName);
  // The same from text already read; `source` names it in the error line.
  static std::optional<ObjectConfig> Parse(std::string_view text, const std::string& source);

 private:
  std::vector<kelvano::ObjectData> _objectData;
};

std::string_view TypeCategoryName(TypeCategoryEnum category);
std::optional<TypeCategoryEnum> TypeCategoryFromName(std::string_view name);

}  // namespace kelvano
