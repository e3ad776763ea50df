#pragma once
// Standard Base64 (alphabet with "+" and "/", "=" padding, no line breaks), the
// outer layer of the profile file.
#include <optional>
#include <string>
#include <string_view>

namespace kelvano {

class Base64 {
 public:
  static std::string Encode(std::string_view plain);
  // Nothing when the text is not Base64: a character outside the alphabet, a
  // length that is not a multiple of four, or padding anywhere but at the end.
  // ASCII white space is skipped, so a file that picked up a trailing line
  // break in an editor still decodes.
  static std::optional<std::string> Decode(std::string_view b64);
};

}  // namespace kelvano
