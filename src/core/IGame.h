#pragma once
// Implemented by the scene's play driver; the game manager starts it.
namespace kelvano {

class IGame {
 public:
  virtual ~IGame() = default;
  virtual void StartGame() = 0;
};

}  // namespace kelvano
