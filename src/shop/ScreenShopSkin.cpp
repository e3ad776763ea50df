#include "shop/ScreenShopSkin.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "app/GameManager.h"
#include "localization/DLocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "profile/DataManager.h"
#include "shop/ShopConfig.h"
#include "ui/GUIController.h"
#include "util/Extensions.h"

namespace kelvano {

void ScreenShopSkin::Awake() {
  _costUnlock = ShopConfig::Load().value_or(ShopConfig{})._costUnlock;
  if (engine::Text* cost = _costText.get()) cost->SetText(std::to_string(_costUnlock));

  engine::Ref<ScreenShopSkin> self(this);
  auto bind = [&](const engine::Ref<engine::Button>& button, void (ScreenShopSkin::*handler)()) {
    if (engine::Button* b = button.get()) {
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
}

void ScreenShopSkin::Update() {
  // A fixed turn per frame, whatever the frame time.
  if (engine::GameObject* back = _backRotateTransform.get()) {
    engine::Transform& t = back->transform();
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(_speedRotate), glm::vec3(0, 0, 1)));
  }
}

void ScreenShopSkin::OnHide() {
  if (engine::Button* buy = _buyButton.get()) buy->interactable = true;
  if (engine::Button* ads = _buyAdsButton.get()) ads->interactable = true;
  HideFireworks();
}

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
  if (DataManager::Instance().SpendMoney(_costUnlock))
    Unlock();
  else
    engine::Services::Toast().Show(DLocalizationManager::Instance().GetLocalText(keyNotMoney));
  CheckMoneyUnlock();
}

void ScreenShopSkin::UnlockAdsSkin() { PlayClick(); }

void ScreenShopSkin::CloseScreen() {
  PlayClick();
  GUIController::Instance().HideScreen(this);
}

void ScreenShopSkin::Unlock() {
  Extensions::Each(_shopItems, [](const engine::Ref<ShopItem>& item) {
    if (ShopItem* tile = item.get()) {
      tile->Select(false);
      tile->gameObject().SetActive(true);
    }
  });
  // A shop without tiles has nothing to select.
  if (!_shopItems.empty())
    if (ShopItem* first = _shopItems.front().get()) first->Select(true);
}

void ScreenShopSkin::CheckMoneyUnlock() {
  engine::Button* buy = _buyButton.get();
  if (!buy) return;
  if (auto* image = dynamic_cast<engine::Image*>(buy->ResolvedTargetGraphic()))
    image->sprite = DataManager::Instance().CheckForSpend(_costUnlock) ? _canBuySprite : _nonBuySprite;
}

void ScreenShopSkin::PlayClick() {
  if (buttonClickAudioClip) engine::Services::Audio().Play(buttonClickAudioClip);
}

}  // namespace kelvano
