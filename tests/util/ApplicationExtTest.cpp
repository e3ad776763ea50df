/*
 * Checks that a development build puts a prefix before the engine's version and other builds
 * return it unchanged.
 */
#include "util/ApplicationExt.h"

#include <gtest/gtest.h>

#include "platform/Application.h"

namespace kelvano {
namespace {

TEST(ApplicationExtTest, DevelopmentBuildsPrefixTheVersion) {
  // The flag is shared static state, so it is put back at the end.
  const bool was = engine::Application::IsDevelopmentBuild();
  const std::string v = engine::Application::Version();
  engine::Application::SetDevelopmentBuild(true);
  EXPECT_EQ(ApplicationExt::version(), "test_" + v);
  engine::Application::SetDevelopmentBuild(false);
  EXPECT_EQ(ApplicationExt::version(), v);
  engine::Application::SetDevelopmentBuild(was);
}

}  // namespace
}  // namespace kelvano
