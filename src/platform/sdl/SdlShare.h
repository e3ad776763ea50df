#pragma once
// A desktop has no share sheet: the level's code goes to the clipboard.
#include "platform/services/ShareService.h"

namespace engine {

class SdlShareService final : public IShareService {
 public:
  ShareResult Share(const std::string& title, const std::string& text, const std::string& query) override;
};

}  // namespace engine
