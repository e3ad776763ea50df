#pragma once
// The profile's language. Stored as its number: never change one.
#include <cstdint>

namespace kelvano {

enum class TypeLanguageEnum : std::int32_t {
  English = 0,
  Russian = 1,
};

}  // namespace kelvano
