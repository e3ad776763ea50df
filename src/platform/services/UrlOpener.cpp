/*
 * Decides by spelling alone whether an address is an http or https one with a host; nothing is
 * looked up.
 */
#include "platform/services/UrlOpener.h"

namespace engine {
namespace {
// The prefix must be lower case, as only text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool HasHost(std::string_view rest) {
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Drops user details: "me@host:80" becomes "host:80", then "host" below.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    // "[]" closes at 1 and fails; "[::1]" closes at 4 and passes.
    return close != std::string_view::npos && close > 1;
  }
  return !authority.substr(0, authority.find(':')).empty();
}
}  // namespace

bool IsWebUrl(std::string_view url) {
  for (char c : url) {
    // Unsigned, so bytes above 0x7f don't turn negative and count as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  if (StartsWithNoCase(url, "https://")) return HasHost(url.substr(8));
  if (StartsWithNoCase(url, "http://")) return HasHost(url.substr(7));
  return false;
}

}  // namespace engine
