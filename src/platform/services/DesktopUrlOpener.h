#pragma once
// The desktop's URL opener: hands a web address to "xdg-open", started
// directly with an argument vector (no shell, so nothing in the address is
// ever read as a command). Anything but an http or https address is refused
// with a warning line.
#include "platform/services/UrlOpener.h"

namespace engine {

class DesktopUrlOpener final : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine
