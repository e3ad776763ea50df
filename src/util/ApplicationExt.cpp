/*
 * Marks the version text of development builds: "1.2" becomes "test_1.2" there and stays "1.2"
 * otherwise.
 */
#include "util/ApplicationExt.h"

#include "platform/Application.h"

namespace kelvano {

std::string ApplicationExt::version() {
  const std::string v = engine::Application::Version();
  return engine::Application::IsDevelopmentBuild() ? "test_" + v : v;
}

}  // namespace kelvano
