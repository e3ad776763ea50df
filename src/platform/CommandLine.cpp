/*
 * Collects words character by character in a single pass.
 */
#include "platform/CommandLine.h"

namespace engine {

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!current.empty()) out.push_back(std::move(current));
      // A moved-from string has unspecified content, so empty it before reuse.
      current.clear();
    } else {
      current += c;
    }
  }
  // No separator need follow the last word.
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

}  // namespace engine
