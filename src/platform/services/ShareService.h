#pragma once
// Hands a level's link to the device's share sheet, or else to the clipboard.
#include <string>

namespace engine {

enum class ShareResult {
  Shared,  // the system's share sheet took it
  Copied,  // it is on the clipboard
  Failed,  // neither was possible
};

class IShareService {
 public:
  virtual ~IShareService() = default;
  // `query` is the part of the game's address after "?" ("level=CODE"): a
  // browser shares its own page with it, a desktop copies it as a link to
  // the page's address when it knows one, else `text` alone.
  virtual ShareResult Share(const std::string& title, const std::string& text, const std::string& query) = 0;
};

// Nowhere to share to.
class NullShareService final : public IShareService {
 public:
  ShareResult Share(const std::string&, const std::string&, const std::string&) override { return ShareResult::Failed; }
};

}  // namespace engine
