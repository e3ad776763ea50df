/*
 * Sells skins by tile index: Awake loads the price, wires the buttons and fills the tiles, and
 * later calls redraw them from SkinCollection, which holds ownership and the skin worn. Coins and
 * rewarded videos are two ways into the same step, Unlock, which picks a locked skin, records it
 * and reveals its tile. RefreshTiles brings the tiles in line with the profile, and
 * CheckMoneyUnlock does the same for the two unlock buttons. The only state of its own that
 * changes during play is _videoPending, which keeps both buttons off while a video is awaited.
 */
#include "shop/ScreenShopSkin.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "ads/AdmobRewardedAds.h"
#include "core/GameManager.h"
#include "localization/DLocalizationManager.h"
#include "platform/Random.h"
#include "platform/services/Services.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"
#include "shop/ShopConfig.h"
#include "shop/SkinCollection.h"
#include "ui/GUIController.h"

namespace kelvano {
namespace {

void ShowShopToast(const std::string& key) {
  engine::Services::Toast().Show(DLocalizationManager::Instance().GetLocalText(key));
}

// Off is both refused and seen: the button fades when its group lets it.
void SetAvailable(engine::Button* button, bool available) {
  if (!button) return;
  button->interactable = available;
  if (auto* group = button->gameObject().GetComponent<engine::CanvasGroup>())
    group->alpha = available ? 1.0f : ScreenShopSkin::kOffAlpha;
}

}  // namespace

const PopitSkin* ScreenShopSkin::SkinOf(int index) {
  const auto& skins = PopitSkins();
  // The sign is tested before the cast, since -1 as a size_t would be a huge index. The pointer
  // leads into the shared skin list, so callers can compare skins by address.
  return index >= 0 && static_cast<size_t>(index) < skins.size() ? &skins[static_cast<size_t>(index)] : nullptr;
}

std::vector<const PopitSkin*> ScreenShopSkin::LockedSkins() const {
  std::vector<const PopitSkin*> locked;
  // Walks the tiles, not the whole skin list, so a skin beyond the last tile is never sold: with 6
  // tiles and 8 skins, the last two cannot be drawn.
  for (size_t i = 0; i < _shopItems.size(); ++i)
    if (const PopitSkin* skin = SkinOf(static_cast<int>(i)); skin && !SkinCollection::IsOwned(*skin))
      locked.push_back(skin);
  return locked;
}

void ScreenShopSkin::Awake() {
  // A missing or malformed asset leaves the default price of 500, so the shop still works.
  _costUnlock = ShopConfig::Load().value_or(ShopConfig{})._costUnlock;
  if (engine::Text* cost = _costText.get()) cost->SetText(std::to_string(_costUnlock));
  _moneyViewer.Init();

  engine::Ref<ScreenShopSkin> self(this);
  auto bind = [&](const engine::Ref<engine::Button>& button, void (ScreenShopSkin::*handler)()) {
    if (engine::Button* b = button.get()) {
      // Clearing first keeps one press from running a handler twice if the button already had a
      // listener.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, handler] {
        if (self) (self.get()->*handler)();
      });
    }
  };
  bind(_buyButton, &ScreenShopSkin::UnlockSkin);
  bind(_buyAdsButton, &ScreenShopSkin::UnlockAdsSkin);
  if (GameManager::Instance().RuntimeConfig().DisableAds)
    if (engine::Button* ads = _buyAdsButton.get()) ads->gameObject().SetActive(false);
  bind(_closeButton, &ScreenShopSkin::CloseScreen);

  for (size_t i = 0; i < _shopItems.size(); ++i) {
    ShopItem* tile = _shopItems[i].get();
    if (!tile) continue;
    // A tile with no skin behind it has nothing to sell.
    if (!SkinOf(static_cast<int>(i)))
      tile->gameObject().SetActive(false);
    else
      InitTile(*tile, static_cast<int>(i));
  }
  // InitTile sets the icon and lock but not the selection; this pass marks the tile of the skin
  // worn.
  RefreshTiles();
  CheckMoneyUnlock();
}

void ScreenShopSkin::Update() {
  _moneyViewer.UpdateMoney();
  // A fixed turn per frame, whatever the frame time.
  // The spin is only decoration; it stands still while the player asks for less motion.
  if (engine::GameObject* back = _backRotateTransform.get(); back && !GameOptions::ReducedMotion()) {
    engine::Transform& t = back->transform();
    // At the default speed of 1 a full turn takes 360 frames, which is six seconds at 60 frames a
    // second.
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(_speedRotate), glm::vec3(0, 0, 1)));
  }
}

// Skins and coins may have changed since the shop was last open (a level paid
// its reward, a profile was reset), so the shop shows them as they are now.
void ScreenShopSkin::OnShow() {
  RefreshTiles();
  CheckMoneyUnlock();
}

void ScreenShopSkin::OnHide() {
  CheckMoneyUnlock();
  // Unlock leaves the fireworks objects switched on, and here they go off again, so the next visit
  // starts without them.
  HideFireworks();
}

void ScreenShopSkin::OnDestroy() { _moneyViewer.Release(); }

void ScreenShopSkin::ShowFireworks() {
  for (auto& object : _winObjects)
    if (engine::GameObject* o = object.get()) o->SetActive(true);
  if (_fireworksAudioClip) engine::Services::Audio().Play(_fireworksAudioClip);
}

void ScreenShopSkin::HideFireworks() {
  for (auto& object : _winObjects)
    if (engine::GameObject* o = object.get()) o->SetActive(false);
}

void ScreenShopSkin::UnlockSkin() {
  PlayClick();
  // Coins are never taken for nothing: with every skin owned there is nothing to buy.
  if (LockedSkins().empty()) {
    CheckMoneyUnlock();
    return;
  }
  // The price is taken before the skin is given, and Unlock runs only when the spending succeeded.
  // The check above made sure there is a skin to give.
  if (DataManager::Instance().SpendMoney(_costUnlock))
    Unlock();
  else
    ShowShopToast(keyNotMoney);
  // Runs after success and failure alike. With 700 coins and a price of 500, the 200 left no
  // longer cover another unlock, so the buy button changes its sprite.
  CheckMoneyUnlock();
}

void ScreenShopSkin::UnlockAdsSkin() {
  PlayClick();
  if (_videoPending || LockedSkins().empty()) return;
  AdmobRewardedAds* rewarded = AdmobRewardedAds::Instance();
  // Leaves before _videoPending is set, so the buttons stay usable after the message.
  if (!rewarded) {
    ShowShopToast(keyVideoFailed);
    return;
  }
  // One video at a time; the buttons come back with its result, whatever it is.
  _videoPending = true;
  // Turns off the coin button too, so the last locked skin cannot be bought while the video plays.
  CheckMoneyUnlock();
  engine::Ref<ScreenShopSkin> self(this);
  // The first callback ends the wait and the second grants the skin. Neither relies on the other
  // having run: if the reward comes first, the buttons stay off until the first callback clears
  // _videoPending.
  rewarded->ShowRewardedVideo(
      [self] {
        if (!self) return;
        self->_videoPending = false;
        self->CheckMoneyUnlock();
      },
      [self] {
        if (!self) return;
        self->Unlock();
        self->CheckMoneyUnlock();
      },
      nullptr, nullptr);
}

void ScreenShopSkin::CloseScreen() {
  PlayClick();
  GUIController::Instance().HideScreen(this);
}

void ScreenShopSkin::SelectItem(int id) {
  const PopitSkin* skin = SkinOf(id);
  // A press on a locked tile ends here, before the click sound, so it has no effect at all.
  if (!skin || !SkinCollection::IsOwned(*skin)) return;
  PlayClick();
  SkinCollection::Select(*skin);
  RefreshTiles();
}

void ScreenShopSkin::Unlock() {
  const std::vector<const PopitSkin*> locked = LockedSkins();
  // Asked again because a reward arrives long after the check in UnlockAdsSkin; with nothing
  // locked, the pick below would read past the end of an empty list.
  if (locked.empty()) return;
  // The index must stay below the size, so this counts on Range leaving out its upper bound: three
  // locked skins give 0, 1 or 2.
  const PopitSkin& skin = *locked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
  SkinCollection::Own(skin);
  // Must follow Own, because SkinCollection::Select refuses a skin that is not owned.
  SkinCollection::Select(skin);
  // The tile's Unlock clears its lock flag, so RefreshTiles then finds it in step with the profile
  // and does not initialise it again during the reveal.
  for (size_t i = 0; i < _shopItems.size(); ++i)
    if (ShopItem* tile = _shopItems[i].get(); tile && SkinOf(static_cast<int>(i)) == &skin) tile->Unlock();
  RefreshTiles();
  ShowFireworks();
}

// A tile in step has opposite answers for locked and owned, so equal answers mean it is stale:
// locked though owned, or open though not owned. Only such tiles are initialised again; the
// selection is set on each tile that has a skin.
void ScreenShopSkin::RefreshTiles() {
  const PopitSkin& selected = SkinCollection::Selected();
  for (size_t i = 0; i < _shopItems.size(); ++i) {
    ShopItem* tile = _shopItems[i].get();
    const PopitSkin* skin = SkinOf(static_cast<int>(i));
    if (!tile || !skin) continue;
    // A skin the profile no longer holds (a reset profile) shows its lock again.
    if (tile->IsLock() == SkinCollection::IsOwned(*skin)) InitTile(*tile, static_cast<int>(i));
    tile->Select(skin == &selected);
  }
}

void ScreenShopSkin::InitTile(ShopItem& tile, int index) {
  const PopitSkin* skin = SkinOf(index);
  engine::Ref<ScreenShopSkin> self(this);
  tile.Init(index, _unlockTileSprite, _lockTileSprite, !skin || !SkinCollection::IsOwned(*skin), [self](int id) {
    if (self) self->SelectItem(id);
  });
}

void ScreenShopSkin::CheckMoneyUnlock() {
  const bool anyLocked = !LockedSkins().empty();
  // The sprite tells whether the coins suffice, but a lack of coins does not switch the button
  // off. It can still be pressed, and UnlockSkin then answers with the message.
  if (engine::Button* buy = _buyButton.get()) {
    if (auto* image = dynamic_cast<engine::Image*>(buy->ResolvedTargetGraphic()))
      image->sprite = DataManager::Instance().CheckForSpend(_costUnlock) ? _canBuySprite : _nonBuySprite;
    SetAvailable(buy, anyLocked && !_videoPending);
  }
  SetAvailable(_buyAdsButton.get(), anyLocked && !_videoPending);
}

void ScreenShopSkin::PlayClick() {
  if (buttonClickAudioClip) engine::Services::Audio().Play(buttonClickAudioClip);
}

}  // namespace kelvano
