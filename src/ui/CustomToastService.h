#pragma once
// The game's toast service: hands each text to the CustomToast of the loaded
// scenes. With no toast view in the scene, nothing is shown.
//
//   engine::Services::SetToast(&kelvano::CustomToastService::Shared());
#include <string_view>

#include "platform/services/ToastService.h"

namespace kelvano {

class CustomToastService final : public engine::IToastService {
 public:
  // The one instance the game installs; it lives for the whole process.
  static CustomToastService& Shared();

  void Show(std::string_view text) override;
};

}  // namespace kelvano
