#include "shop/SkinCollection.h"

#include <algorithm>

#include "platform/PlayerPrefs.h"
#include "profile/DataManager.h"

namespace kelvano {
namespace {

// A skin's record holds 0 (not owned) or 1 (owned); a count a damaged or
// hand-edited file put outside that reads as the nearer of the two.
std::int32_t SkinCount(const ObjectPlayer& entry) { return std::clamp(entry.count, 0, 1); }

}  // namespace

bool SkinCollection::IsOwned(const PopitSkin& skin) {
  if (&skin == &DefaultPopitSkin()) return true;
  for (const ObjectPlayer& entry : DataManager::Instance().PlayerData().ObjectPlayer)
    if (entry.TypeObject == skin._typeObject) return SkinCount(entry) > 0;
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
  ObjectPlayer& record = data.GetDataObject(skin._typeObject);
  // Brought into range first, so that the bought skin holds exactly one.
  record.count = SkinCount(record);
  data.AddObject(skin._typeObject, 1 - record.count);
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
