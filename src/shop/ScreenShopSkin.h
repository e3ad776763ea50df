#pragma once
// The skin shop: a grid of skin tiles, a buy button that spends a fixed price
// in coins, an unlock-by-video button, a close button, a slowly spinning
// background and an optional fireworks group.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/ShopItem.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenShopSkin : public GUIScreen {
 public:
  // Scene data.
  std::vector<engine::Ref<ShopItem>> _shopItems;  // the first one is the default selection
  float _speedRotate = 1;                         // degrees per frame
  engine::Ref<engine::GameObject> _backRotateTransform;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _buyButton;
  engine::Ref<engine::Button> _buyAdsButton;
  std::string _canBuySprite;  // icon names for the buy button's look
  std::string _nonBuySprite;
  std::string keyNotMoney = "message_not_enough_money";
  std::vector<engine::Ref<engine::GameObject>> _winObjects;
  engine::AudioClip buttonClickAudioClip;
  engine::AudioClip _fireworksAudioClip;
  engine::Ref<engine::Text> _costText;  // shows the price; may be absent

  // The coin price of an unlock, from the shop's configuration asset.
  std::int32_t CostUnlock() const { return _costUnlock; }

  void Awake() override;
  void Update() override;
  void OnHide() override;

  void ShowFireworks();
  void HideFireworks();

  void UnlockSkin();
  void UnlockAdsSkin();
  void CloseScreen();

 private:
  void Unlock();
  void CheckMoneyUnlock();
  void PlayClick();

  std::int32_t _costUnlock = 0;
};

}  // namespace kelvano
