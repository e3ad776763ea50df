#pragma once
// The game's toast service: hands each text to the CustomToast of the loaded
// scenes. With no toast view in the scene, nothing is shown. It holds nothing,
// so whoever installs one owns it (the game scene's builder does).
//
//   engine::Services::SetToast(&toasts);
#include <string_view>

#include "platform/services/ToastService.h"

namespace kelvano {

class CustomToastService final : public engine::IToastService {
 public:
  void Show(std::string_view text) override;
  bool CanShow() override;
};

}  // namespace kelvano
