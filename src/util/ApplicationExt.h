#pragma once
#include <string>

namespace kelvano {

class ApplicationExt {
 public:
  // The version text shown to players and testers; development builds carry
  // "test_" in front so that a screenshot tells which build it came from.
  static std::string version();
};

}  // namespace kelvano
