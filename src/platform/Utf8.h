#pragma once
// UTF-8 code points, for the few places that look at characters rather than
// bytes (line breaking, font choice, letter case).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Decodes one UTF-8 sequence at `pos`. Returns its length, or 0 when the bytes
// there are not valid UTF-8 (overlong, a surrogate, cut short, a stray
// continuation byte); the caller then treats that one byte on its own.
std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& out);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
