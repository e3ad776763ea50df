#pragma once
// Told when the profile's language is set.
#include "profile/TypeLanguageEnum.h"

namespace kelvano {

class ILanguageListener {
 public:
  virtual ~ILanguageListener() = default;
  virtual void OnLanguageChange(TypeLanguageEnum newLanguage) = 0;
};

}  // namespace kelvano
