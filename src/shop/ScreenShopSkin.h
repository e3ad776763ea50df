#pragma once
// The skin shop: a grid of skin tiles, a buy button that spends a fixed price
// in coins, an unlock-by-video button, a close button, the coin balance, a
// slowly spinning background and an optional fireworks group.
//
// Tile i is skin i of the skin list. A purchase, or a rewarded video watched to
// the end, unlocks one of the locked skins at random: its tile reveals the skin
// with the fireworks, and the toy wears it from the next figure on. Tapping an
// unlocked tile wears that skin. Once every skin is owned, both unlock buttons
// are off.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/PopitSkin.h"
#include "shop/ShopItem.h"
#include "ui/GUIScreen.h"
#include "ui/MoneyViewer.h"

namespace kelvano {

class ScreenShopSkin : public GUIScreen {
 public:
  // An unlock button that cannot be used is drawn this opaque.
  static constexpr float kOffAlpha = 0.45f;

  // Scene data.
  std::vector<engine::Ref<ShopItem>> _shopItems;  // the first one is the default selection
  float _speedRotate = 1;                         // degrees per frame
  engine::Ref<engine::GameObject> _backRotateTransform;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _buyButton;
  engine::Ref<engine::Button> _buyAdsButton;
  std::string _canBuySprite;  // icon names for the buy button's look
  std::string _nonBuySprite;
  std::string _unlockTileSprite;  // icon names for a tile's icon
  std::string _lockTileSprite;
  std::string keyNotMoney = "message_not_enough_money";
  std::string keyVideoFailed = "message_video_failed";  // when no rewarded controller is there at all
  std::vector<engine::Ref<engine::GameObject>> _winObjects;
  engine::AudioClip buttonClickAudioClip;
  engine::AudioClip _fireworksAudioClip;
  engine::Ref<engine::Text> _costText;  // shows the price; may be absent
  MoneyViewer _moneyViewer;             // the balance; its label may be absent

  // The coin price of an unlock, from the shop's configuration asset.
  std::int32_t CostUnlock() const { return _costUnlock; }
  // The skin tile `index` stands for; null past the end of the skin list.
  static const PopitSkin* SkinOf(int index);
  // The skins of this shop's tiles not yet owned.
  std::vector<const PopitSkin*> LockedSkins() const;
  bool VideoPending() const { return _videoPending; }

  void Awake() override;
  void Update() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

  void ShowFireworks();
  void HideFireworks();

  void UnlockSkin();
  void UnlockAdsSkin();
  void CloseScreen();
  // A tile was pressed: wear its skin if it is owned.
  void SelectItem(int id);

 private:
  void Unlock();
  void CheckMoneyUnlock();
  void RefreshTiles();
  void InitTile(ShopItem& tile, int index);
  void PlayClick();

  std::int32_t _costUnlock = 0;
  bool _videoPending = false;
};

}  // namespace kelvano
