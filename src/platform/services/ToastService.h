#pragma once
// A short message over the game (a refused purchase, a skipped video). The game
// installs its own implementation that hands the text to the scene's toast view.
#include <string_view>

namespace engine {

class IToastService {
 public:
  virtual ~IToastService() = default;

  virtual void Show(std::string_view text) = 0;  // Shows one short text; a newer text replaces the shown one
  virtual bool CanShow() { return true; }        // A text shown now would be seen (a scene with a toast view is up)
};

}  // namespace engine
