/*
 * Draws one shop tile and passes its presses on. Awake adds a single listener that reads the
 * stored id and action at press time, so Init can run again with new values without adding
 * another. Init and Unlock both go through ShowLock, which keeps the lock flag and the visible
 * objects together.
 */
#include "shop/ShopItem.h"

#include "platform/Tween.h"
#include "profile/GameOptions.h"

namespace kelvano {

void ShopItem::Awake() {
  if (engine::Button* button = _selectButton.get()) {
    engine::Ref<ShopItem> self(this);
    button->onClick.AddListener([self] {
      if (self && self->_selectItemAction) self->_selectItemAction(self->_id);
    });
  }
}

void ShopItem::Init(int id, const std::string& unlockSprite, const std::string& lockSprite, bool isLock,
                    std::function<void(int)> selectItemAction) {
  _unlockSprite = unlockSprite;
  _lockSprite = lockSprite;
  _id = id;
  if (engine::Image* icon = _iconImage.get()) {
    if (!_unlockSprite.empty() && !_lockSprite.empty())
      icon->sprite = isLock ? _lockSprite : _unlockSprite;
    else
      icon->SetEnabled(false);
  }
  ShowLock(isLock);
  _selectItemAction = std::move(selectItemAction);
}

void ShopItem::Select(bool isSelect) {
  if (engine::Image* back = _selectedBackImage.get()) back->SetEnabled(isSelect);
}

void ShopItem::Unlock() {
  if (engine::Image* icon = _iconImage.get()) icon->sprite = _unlockSprite;
  ShowLock(false);
  if (engine::GameObject* preview = _previewObject.get()) {
    // An earlier reveal is ended before the scale is set, or two tweens would drive the same
    // preview.
    engine::Tweens::Kill(preview, true);
    if (GameOptions::ReducedMotion()) {
      preview->transform().SetLocalScale(glm::vec3(1.0f));
      return;
    }
    preview->transform().SetLocalScale(glm::vec3(0.2f));
    engine::Tweens::Scale(*preview, glm::vec3(1.0f), kRevealSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
}

void ShopItem::ShowLock(bool isLock) {
  _isLock = isLock;
  engine::GameObject* preview = _previewObject.get();
  // Without a preview the icon stays visible in both states, and its sprite alone tells locked
  // from unlocked.
  if (!preview) return;
  preview->SetActive(!isLock);
  if (engine::Image* icon = _iconImage.get()) icon->gameObject().SetActive(isLock);
}

}  // namespace kelvano
