/*
 * Reads ownership from the profile's object records and keeps the worn skin in PlayerPrefs.
 * IsOwned is the gate the other methods pass through, DressBubbles by way of Selected. No result
 * is cached here, so a change in either store shows at the next call.
 */
#include "shop/SkinCollection.h"

#include "platform/PlayerPrefs.h"
#include "profile/DataManager.h"

namespace kelvano {

bool SkinCollection::IsOwned(const PopitSkin& skin) {
  // The default skin is recognised by address, so pass the catalogue's own object, not a copy.
  if (&skin == &DefaultPopitSkin()) return true;
  for (const ObjectPlayer& entry : DataManager::Instance().PlayerData().ObjectPlayer)
    if (entry.TypeObject == skin._typeObject) return entry.count > 0;
  return false;
}

std::vector<const PopitSkin*> SkinCollection::Locked() {
  std::vector<const PopitSkin*> locked;
  for (const PopitSkin& skin : PopitSkins())
    if (!IsOwned(skin)) locked.push_back(&skin);
  return locked;
}

void SkinCollection::Own(const PopitSkin& skin) {
  if (IsOwned(skin)) return;
  DataManager& data = DataManager::Instance();
  const std::int32_t count = data.GetDataObject(skin._typeObject).count;
  // Adds the difference so that the record ends at 1: a count of 0 gets 1, a count of -2 gets 3.
  data.AddObject(skin._typeObject, 1 - count);
  data.Save();
}

const PopitSkin& SkinCollection::Selected() {
  const int stored = engine::PlayerPrefs::GetInt(kSelectedSkinKey, static_cast<int>(DefaultPopitSkin()._typeObject));
  const PopitSkin* skin = FindPopitSkin(static_cast<TypeObjectEnum>(stored));
  return skin && IsOwned(*skin) ? *skin : DefaultPopitSkin();
}

bool SkinCollection::Select(const PopitSkin& skin) {
  if (!IsOwned(skin)) return false;
  engine::PlayerPrefs::SetInt(kSelectedSkinKey, static_cast<int>(skin._typeObject));
  engine::PlayerPrefs::Save();
  return true;
}

void SkinCollection::DressBubbles(PopitColor& raised, PopitColor& flat) { Selected().Dress(raised, flat); }

}  // namespace kelvano
