#pragma once
// One tile of the skin shop: a button with the skin's icon and a backing shown
// while the tile is selected. A tile may also carry a preview of its skin,
// which takes the icon's place once the skin is unlocked; the icon then only
// shows the lock.
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kelvano {

class ShopItem : public engine::Component {
 public:
  // How long the unlocked skin takes to pop into view.
  static constexpr float kRevealSeconds = 0.45f;

  // Scene data.
  engine::Ref<engine::Button> _selectButton;
  engine::Ref<engine::Image> _selectedBackImage;
  engine::Ref<engine::Image> _iconImage;
  engine::Ref<engine::GameObject> _previewObject;  // may be absent

  int Id() const { return _id; }
  bool IsLock() const { return _isLock; }

  void Awake() override;

  // Sprites are icon names; with either one empty the tile shows no icon. The
  // action, when set, gets the id each time the tile is pressed.
  void Init(int id, const std::string& unlockSprite, const std::string& lockSprite, bool isLock,
            std::function<void(int)> selectItemAction);
  void Select(bool isSelect);
  // Shows the skin in place of the lock, popping it into view.
  void Unlock();

 private:
  void ShowLock(bool isLock);

  std::string _unlockSprite;
  std::string _lockSprite;
  int _id = 0;
  bool _isLock = false;
  std::function<void(int)> _selectItemAction;
};

}  // namespace kelvano
