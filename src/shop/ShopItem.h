#pragma once
// One tile of the skin shop: a button with the skin's icon and a backing shown
// while the tile is selected.
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kelvano {

class ShopItem : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::Button> _selectButton;
  engine::Ref<engine::Image> _selectedBackImage;
  engine::Ref<engine::Image> _iconImage;

  int Id() const { return _id; }

  void Awake() override;

  // Sprites are icon names; with either one empty the tile shows no icon. The
  // action, when set, gets the id each time the tile is pressed.
  void Init(int id, const std::string& unlockSprite, const std::string& lockSprite, bool isLock,
            std::function<void(int)> selectItemAction);
  void Select(bool isSelect);
  void Unlock();

 private:
  std::string _unlockSprite;
  std::string _lockSprite;
  int _id = 0;
  std::function<void(int)> _selectItemAction;
};

}  // namespace kelvano
