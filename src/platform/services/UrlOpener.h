#pragma once
// Hands a web address to the system's browser. Every implementation refuses
// anything IsWebUrl rejects, so a link in a text table can never start a local
// file, a script or a command.
#include <string>
#include <string_view>

namespace engine {

// True for "http://" or "https://" (any letter case) followed by a host, with no
// space or control character anywhere. Nothing is trimmed: " https://x" is false.
bool IsWebUrl(std::string_view url);

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;

  virtual bool Open(const std::string& url) = 0;  // True when the system took the address; false for non-web addresses
};

}  // namespace engine
