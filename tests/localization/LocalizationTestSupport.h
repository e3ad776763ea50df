#pragma once
// What the localisation tests share: the languages of the shipped tables, in
// the order of their columns, and the line a table logs for a key it lacks.
#include <string>
#include <vector>

namespace kelvano::localization_test {

inline const std::vector<std::string> kTableCodes{"EN", "RU", "CN", "JP", "DE", "PT"};
inline constexpr char kMissingKeyLine[] = "Не найден ключ локализации: ";

}  // namespace kelvano::localization_test
