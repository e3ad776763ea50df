#pragma once
// A command line that arrives as one text (the browser's "?args=", already
// URL-decoded by the page): split into flags and values at spaces, tabs and
// line breaks; runs of them separate as one, and there is no quoting.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::vector<std::string> SplitArguments(std::string_view text);

}  // namespace engine
