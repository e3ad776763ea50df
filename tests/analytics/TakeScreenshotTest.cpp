// The development capture key in the real game scene: F writes a square PNG
// of the camera's view into "Assets/TakeScreenshot/" under the working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "analytics/GameRun.h"
#include "game/ScreenMenu.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "services/TakeScreenshot.h"

using namespace kelvano;
using kelvano::GameManager;
namespace fs = std::filesystem;

namespace {

// Width and height from a PNG's header; {0, 0} when the file is no PNG.
std::array<unsigned, 2> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!in || !std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return {0, 0};
  auto be = [&](int at) {
    return (unsigned(h[at]) << 24) | (unsigned(h[at + 1]) << 16) | (unsigned(h[at + 2]) << 8) | unsigned(h[at + 3]);
  };
  return {be(16), be(20)};
}

// The working folder and the offscreen renderer of a capture, for one test.
class TakeScreenshotTest : public ::testing::Test {
 protected:
  TakeScreenshotTest() : previous_(fs::current_path()), run(data.path()) {
    fs::current_path(work.path());
    TakeScreenshot::SetOffscreenBackendFactory([this]() -> engine::IBackend* {
      if (!offscreen) {
        engine::SdlBackendOptions o;
        o.offscreen = true;
        offscreen = std::make_unique<engine::SdlBackend>(o);
      }
      return offscreen.get();
    });
  }
  ~TakeScreenshotTest() override {
    TakeScreenshot::SetOffscreenBackendFactory({});
    fs::current_path(previous_);
  }

  fs::path Shot(int n) const { return fs::path(work.path()) / "Assets/TakeScreenshot" / ("screenshot_" + std::to_string(n)); }
  void Press() {
    run.world.PressKey(engine::Key::F);
    run.world.Step(2);
  }

  fs::path previous_;
  testing_support::TempDir data;
  testing_support::TempDir work;
  std::unique_ptr<engine::SdlBackend> offscreen;
  analytics_test::GameRun run;
};

TEST_F(TakeScreenshotTest, ThreePressesWriteThreeSquareCaptures) {
  fs::create_directories(fs::path(work.path()) / "Assets/TakeScreenshot");
  // A capture of an earlier run is replaced: every run counts from 1.
  std::ofstream(Shot(1)) << "old";
  run.Launch();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const float aspect = cam->aspect;
  for (int i = 0; i < 3; ++i) Press();

  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(PngSize(Shot(n)), (std::array<unsigned, 2>{512, 512})) << Shot(n);
    EXPECT_TRUE(run.world.log().Contains("Took screenshot to: Assets/TakeScreenshot/screenshot_" + std::to_string(n),
                                         engine::LogLevel::Info));
  }
  EXPECT_FALSE(fs::exists(Shot(4)));
  EXPECT_EQ(cam->aspect, aspect) << "the screen's projection is back after a capture";
  EXPECT_EQ(cam->gameObject().GetComponent<TakeScreenshot>()->countScreenShot, 3);
}

TEST_F(TakeScreenshotTest, TheCountGoesOnAcrossLevels) {
  fs::create_directories(fs::path(work.path()) / "Assets/TakeScreenshot");
  run.Launch();
  // Into the first level, and one capture of it.
  ASSERT_TRUE(run.Until([] { return GameManager::Instance().CurrentStateGame() == StateGameEnum::Game; }));
  Press();
  ASSERT_TRUE(fs::exists(Shot(1)));
  const auto firstWritten = fs::last_write_time(Shot(1));
  // Held weakly: the next level's camera may be made where the freed one lay.
  const engine::Ref<const engine::Camera> firstCamera = engine::Camera::main();
  ASSERT_TRUE(firstCamera);

  // The bot wins it; the next level comes with a new game scene and a new camera.
  ASSERT_TRUE(run.Until([] { return ShownScreen<ScreenMenu>(); }));
  ASSERT_FALSE(firstCamera) << "the first level's camera is gone";
  ASSERT_NE(engine::Camera::main(), nullptr);
  Press();
  Press();

  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(PngSize(Shot(n)), (std::array<unsigned, 2>{512, 512})) << Shot(n);
    EXPECT_EQ(run.world.log().Count("Took screenshot to: Assets/TakeScreenshot/screenshot_" + std::to_string(n)), 1);
  }
  EXPECT_EQ(fs::last_write_time(Shot(1)), firstWritten) << "the first level's capture is kept";
  EXPECT_EQ(engine::Camera::main()->gameObject().GetComponent<TakeScreenshot>()->countScreenShot, 3);
}

TEST_F(TakeScreenshotTest, HoldingTheKeyCapturesOnce) {
  fs::create_directories(fs::path(work.path()) / "Assets/TakeScreenshot");
  run.Launch();
  run.world.input().HoldKey(engine::Key::F);
  run.world.Step(30);
  run.world.input().ReleaseKey(engine::Key::F);
  run.world.Step(2);
  EXPECT_TRUE(fs::exists(Shot(1)));
  EXPECT_FALSE(fs::exists(Shot(2)));
  Press();
  EXPECT_TRUE(fs::exists(Shot(2))) << "released and pressed again";
}

TEST_F(TakeScreenshotTest, AMissingFolderIsMadeByTheFirstCapture) {
  run.Launch();
  Press();
  Press();
  EXPECT_TRUE(fs::exists(Shot(1)));
  EXPECT_TRUE(fs::exists(Shot(2)));
  EXPECT_FALSE(run.world.log().Contains("PNG not saved"));
}

TEST_F(TakeScreenshotTest, AFolderThatCannotBeMadeIsNamedAndTheCountGoesOn) {
  // A file where the folder should be.
  std::ofstream(fs::path(work.path()) / "Assets") << "not a folder";
  run.Launch();
  Press();
  Press();
  EXPECT_FALSE(run.world.log().Contains("Took screenshot to:"));
  EXPECT_EQ(run.world.log().Count("Cannot make the screenshot folder \"Assets/TakeScreenshot/\""), 2);
  EXPECT_EQ(engine::Camera::main()->gameObject().GetComponent<TakeScreenshot>()->countScreenShot, 2);
}

TEST_F(TakeScreenshotTest, ARunWithoutARendererWarnsOnce) {
  fs::create_directories(fs::path(work.path()) / "Assets/TakeScreenshot");
  TakeScreenshot::SetOffscreenBackendFactory({});
  run.Launch();
  engine::LogCapture log;
  Press();
  Press();
  EXPECT_FALSE(fs::exists(Shot(1)));
  EXPECT_EQ(log.Count("Screenshots need a renderer"), 1);
}

}  // namespace
