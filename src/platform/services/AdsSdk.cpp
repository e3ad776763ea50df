/*
 * Joins an ad error's code and message into one line of text.
 */
#include "platform/services/AdsSdk.h"

namespace engine {

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

}  // namespace engine
