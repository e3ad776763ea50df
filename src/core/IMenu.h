#pragma once
// Implemented by the scene's menu; the game manager starts it when the game
// scene comes up in the menu state.
namespace kelvano {

class IMenu {
 public:
  virtual ~IMenu() = default;
  virtual void StartMenu() = 0;
};

}  // namespace kelvano
