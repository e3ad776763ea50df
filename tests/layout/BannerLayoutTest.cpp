// The room kept for the banner: the zone's conversion to layout units, the
// backing image and the panel offset, and the play camera that keeps the
// design width on every screen shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/AdmobBannerBack.h"
#include "ads/AdmobBannerOffset.h"
#include "ads/AdmobController.h"
#include "ads/CameraConstantWidth.h"
#include "ads/UpdateBannerZone.h"
#include "doubles/ScopedFakeServices.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/DefaultProfile.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace {

// Shared setup for the banner tests: a fresh data folder, fake services and a headless world of a
// chosen screen size. A test builds a scene, lets the world step so its components settle, writes
// a height in pixels and reads the room back in layout units. At the default 1080 by 1920 the
// canvas scale is 1.5, so 150 pixels read as 100 units.
class BannerLayoutTest : public ::testing::Test {
 protected:
  // The density is process-wide state, so it is remembered here and put back in the destructor;
  // tests may then set any density without changing what later tests see.
  explicit BannerLayoutTest(glm::vec2 screen = {1080, 1920})
      : world(1.0f / 60.0f, screen), dpi_(engine::Application::ScreenDpi()) {
    // The path is set before the preferences are reloaded, so they are read from this test's fresh
    // folder and not from values an earlier test left in memory.
    engine::Application::SetPersistentDataPath(dir.path());
    engine::PlayerPrefs::Reload();
    engine::InstallUi();
  }
  ~BannerLayoutTest() override { engine::Application::SetScreenDpi(dpi_); }

  // A root canvas holding the screen controller, as in the game scene.
  engine::GameObject& ScreenCanvas() {
    // The canvas is created inactive and switched on at the end, so that CanvasRect is already set
    // when the screen controller wakes. The zone needs that controller to turn pixels into units.
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas", nullptr, false);
    auto& rect = canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<GUIController>().CanvasRect = &rect;
    canvasObject.SetActive(true);
    return canvasObject;
  }

  // Members are destroyed in reverse order, so the world goes first, while the fake services and
  // the folder still exist.
  testing_support::TempDir dir;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;

 private:
  float dpi_;
};

// With an argument AdBannerHeight announces a height in pixels; without one it returns the stored
// height in layout units. The listener records each announcement, so the test sees both the
// converted values and how many times the zone spoke.
TEST_F(BannerLayoutTest, TheZoneTellsItsListenersTheHeightInTheCanvasUnits) {
  world.LoadScene("zone", [this](engine::Scene&) { ScreenCanvas(); });
  UpdateBannerZone& zone = UpdateBannerZone::Instance();
  std::vector<float> told;
  engine::Connection c = zone.OnSetAdBannerHeight.Connect([&](float v) { told.push_back(v); });
  world.Step();

  // 1920 pixels show 1280 units.
  zone.AdBannerHeight(150);
  // A height of 0 must be announced too, since it is how listeners learn that the room is free
  // again.
  zone.AdBannerHeight(0);
  EXPECT_EQ(told, (std::vector<float>{100, 0}));
  EXPECT_FLOAT_EQ(zone.AdBannerHeight(), 0);

  zone.AdBannerHeight(75);
  // The list is emptied after the 75 pixel write, so the single 50 expected below can come only
  // from AddSafeAreaZone. The 12 is stored separately and is not added to the announced height.
  told.clear();
  zone.AddSafeAreaZone(12);
  EXPECT_FLOAT_EQ(zone.SizeSafeArea(), 12);
  EXPECT_EQ(told, (std::vector<float>{50})) << "the listeners hear the current height again";
  EXPECT_TRUE(world.log().Contains("Safe area =12"));
}

// The conversion needs the canvas of the screen controller. This scene has none, so 150 pixels are
// stored as 150 and not as 100.
TEST_F(BannerLayoutTest, WithoutAScreenControllerTheZoneKeepsThePixels) {
  world.LoadScene("empty", [](engine::Scene&) {});
  UpdateBannerZone& zone = UpdateBannerZone::Instance();
  zone.AdBannerHeight(150);
  EXPECT_FLOAT_EQ(zone.AdBannerHeight(), 150);
}

TEST_F(BannerLayoutTest, TheZoneSurvivesSceneChanges) {
  world.LoadScene("first", [](engine::Scene&) {});
  UpdateBannerZone* zone = &UpdateBannerZone::Instance();
  // There is no screen controller in either scene, so 42 is stored unconverted and can be compared
  // directly after the change.
  zone->AdBannerHeight(42);
  world.LoadScene("second", [](engine::Scene&) {});
  world.Step();
  // This is asserted before Instance() is called again, so the pointer comparison is about a zone
  // that is already awake. The count at the end rules out a second zone made by the new scene.
  ASSERT_TRUE(UpdateBannerZone::IsAwake());
  EXPECT_EQ(&UpdateBannerZone::Instance(), zone);
  EXPECT_FLOAT_EQ(zone->AdBannerHeight(), 42);
  EXPECT_EQ(world.engine().FindObjectsOfType<UpdateBannerZone>().size(), 1u);
}

// Without an ads controller (nothing has asked for an ad yet) the default
// height is taken directly as the room; with ads off there is no room at all.
TEST_F(BannerLayoutTest, TheBackAndTheOffsetReserveTheDefaultHeightAtTheScreensDensity) {
  struct Case {
    float dpi;
    float room;  // 50 dp at that density, rounded half to even
  };
  // The room is 50 * dpi / 160. The last two cases fix the rounding of halves: 8 dpi gives 2.5,
  // which becomes 2, and 24 dpi gives 7.5, which becomes 8. Rounding halves up would fail the
  // first of them, truncating the second.
  for (const Case& c : {Case{320, 100}, Case{160, 50}, Case{8, 2}, Case{24, 8}}) {
    SCOPED_TRACE(c.dpi);
    // The density is set before the scene is loaded, so the new back and offset see it from their
    // start.
    engine::Application::SetScreenDpi(c.dpi);
    AdmobBannerBack* back = nullptr;
    engine::GameObject* panel = nullptr;
    world.LoadScene("layout", [&](engine::Scene&) {
      engine::GameObject& canvas = ScreenCanvas();
      engine::GameObject& screens = engine::GameObject::Create("Screens", &canvas);
      // The panel is stretched to its parent, so sizeDelta.y is the difference from the parent's
      // height: -100 means the panel is 100 units shorter than the canvas.
      engine::RectTransform::Of(screens).StretchToParent();
      screens.AddComponent<AdmobBannerOffset>();
      panel = &screens;
      engine::GameObject& strip = engine::GameObject::Create("BannerBack", &canvas);
      auto& image = strip.AddComponent<engine::Image>();
      back = &strip.AddComponent<AdmobBannerBack>();
      back->_bannerBack = &image;
    });
    world.Step();
    EXPECT_FLOAT_EQ(back->BannerHeight(), c.room);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(*panel).sizeDelta.y, -c.room);
  }
}

TEST_F(BannerLayoutTest, AdsDisabledLeaveNoRoom) {
  // The profile is set up first and ads are then disabled on it, both before the scene exists, so
  // the components start with ads already off.
  DataManager::Instance().Init("MainProfile", false, DefaultProfile{}, "EN");
  DataManager::Instance().DisableAds();
  AdmobBannerBack* back = nullptr;
  engine::GameObject* panel = nullptr;
  world.LoadScene("layout", [&](engine::Scene&) {
    engine::GameObject& canvas = ScreenCanvas();
    panel = &engine::GameObject::Create("Screens", &canvas);
    engine::RectTransform::Of(*panel).StretchToParent();
    panel->AddComponent<AdmobBannerOffset>();
    engine::GameObject& strip = engine::GameObject::Create("BannerBack", &canvas);
    back = &strip.AddComponent<AdmobBannerBack>();
    back->_bannerBack = &strip.AddComponent<engine::Image>();
  });
  world.Step();
  EXPECT_FLOAT_EQ(back->BannerHeight(), 0);
  EXPECT_FLOAT_EQ(engine::RectTransform::Of(*panel).sizeDelta.y, 0);
  // An explicit size must not bring the room back either: the rule holds when the size is set as
  // well as at start-up.
  back->SetImageSize(150);
  EXPECT_FLOAT_EQ(back->BannerHeight(), 0);
}

// The zone follows the ads controller's height rule: the room only grows
// until it drops to 0, and is 0 whenever ads are off.
TEST_F(BannerLayoutTest, TheZoneFollowsTheControllersBannerHeightRule) {
  AdmobController* controller = nullptr;
  world.LoadScene("ads", [&](engine::Scene&) {
    ScreenCanvas();
    controller = &engine::GameObject::Create("AdmobController").AddComponent<AdmobController>();
  });
  UpdateBannerZone& zone = UpdateBannerZone::Instance();
  world.Step(2);
  ASSERT_EQ(AdmobController::Instance(), controller);
  std::vector<float> told;
  // The listener is connected after the start-up steps, so the list holds just the announcements
  // caused by the writes below.
  engine::Connection c = zone.OnSetAdBannerHeight.Connect([&](float v) { told.push_back(v); });

  std::vector<float> heights;
  // 90 is smaller than the 120 already held, so the controller keeps 120; only 0 resets it. The
  // zone still announces after that write, which is why 80 appears twice and four values are
  // expected.
  for (float write : {50.0f, 120.0f, 90.0f, 0.0f}) {
    controller->AdBannerHeight(write);
    heights.push_back(controller->AdBannerHeight());
  }
  EXPECT_EQ(heights, (std::vector<float>{50, 120, 120, 0}));
  // 1920 pixels show 1280 units.
  ASSERT_EQ(told.size(), 4u);
  // The canvas scale is 1.5, so 50 pixels become 33.33 units and 120 become 80.
  EXPECT_FLOAT_EQ(told[0], 50.0f / 1.5f);
  EXPECT_FLOAT_EQ(told[1], 80);
  EXPECT_FLOAT_EQ(told[2], 80);
  EXPECT_FLOAT_EQ(told[3], 0);

  DataManager::Instance().Init("MainProfile", false, DefaultProfile{}, "EN");
  DataManager::Instance().DisableAds();
  told.clear();
  // With ads off the written 150 is replaced by 0, and that 0 is still announced once so that
  // listeners can release their room.
  controller->AdBannerHeight(150);
  EXPECT_FLOAT_EQ(controller->AdBannerHeight(), 0);
  EXPECT_EQ(told, (std::vector<float>{0}));
  EXPECT_FLOAT_EQ(zone.AdBannerHeight(), 0);
}

// With an ads controller the room is the largest of the announced height, the
// default one and the controller's, in the canvas's units with the margin.
TEST_F(BannerLayoutTest, TheBackGrowsWithTheBannerAndFallsBackToTheDefault) {
  engine::Application::SetScreenDpi(320);
  AdmobController* controller = nullptr;
  AdmobBannerBack* back = nullptr;
  engine::GameObject* panel = nullptr;
  world.LoadScene("ads", [&](engine::Scene&) {
    engine::GameObject& canvas = ScreenCanvas();
    controller = &engine::GameObject::Create("AdmobController").AddComponent<AdmobController>();
    panel = &engine::GameObject::Create("Screens", &canvas);
    engine::RectTransform::Of(*panel).StretchToParent();
    panel->AddComponent<AdmobBannerOffset>();
    engine::GameObject& strip = engine::GameObject::Create("BannerBack", &canvas);
    back = &strip.AddComponent<AdmobBannerBack>();
    back->_bannerBack = &strip.AddComponent<engine::Image>();
  });
  world.Step(2);
  // This is about 0.767 units per pixel. The default 100 pixels therefore reserve about 76.7
  // units, and a banner of 150 pixels reserves 115.
  const float units = 1280.0f / 1920.0f * 1.15f;  // per pixel, with the margin
  EXPECT_NEAR(back->BannerHeight(), 100 * units, 1e-3f) << "50 dp at 320 dpi, no banner yet";
  EXPECT_NEAR(engine::RectTransform::Of(*panel).sizeDelta.y, -100 * units, 1e-3f);

  // No step follows the write: the back and the panel have to take the new height at once, within
  // the call.
  controller->AdBannerHeight(150);
  EXPECT_NEAR(back->BannerHeight(), 150 * units, 1e-3f);
  EXPECT_NEAR(engine::RectTransform::Of(*panel).sizeDelta.y, -150 * units, 1e-3f);

  controller->AdBannerHeight(0);
  EXPECT_NEAR(back->BannerHeight(), 100 * units, 1e-3f) << "ads still allowed: back to the default";

  DataManager::Instance().Init("MainProfile", false, DefaultProfile{}, "EN");
  // Ads go off while the default room is still reserved, and the next height write must bring both
  // the back and the panel down to 0.
  DataManager::Instance().DisableAds();
  controller->AdBannerHeight(150);
  EXPECT_FLOAT_EQ(back->BannerHeight(), 0);
  EXPECT_FLOAT_EQ(engine::RectTransform::Of(*panel).sizeDelta.y, 0);
}

// The banner keeps its pixels on a resized window, so its room in layout units
// changes with the canvas's scale.
TEST_F(BannerLayoutTest, TheRoomFollowsAResizedWindow) {
  engine::Application::SetScreenDpi(320);
  AdmobController* controller = nullptr;
  AdmobBannerBack* back = nullptr;
  engine::GameObject* panel = nullptr;
  world.LoadScene("ads", [&](engine::Scene&) {
    engine::GameObject& canvas = ScreenCanvas();
    controller = &engine::GameObject::Create("AdmobController").AddComponent<AdmobController>();
    panel = &engine::GameObject::Create("Screens", &canvas);
    engine::RectTransform::Of(*panel).StretchToParent();
    panel->AddComponent<AdmobBannerOffset>();
    engine::GameObject& strip = engine::GameObject::Create("BannerBack", &canvas);
    back = &strip.AddComponent<AdmobBannerBack>();
    back->_bannerBack = &strip.AddComponent<engine::Image>();
  });
  world.Step(2);
  // The height is written once, before the sizes are tried. In the loop only the screen changes,
  // so the components have to work out the room again by themselves during the step.
  controller->AdBannerHeight(150);
  struct Size {
    glm::vec2 screen;
    float unitsPerPixel;
  };
  // The canvas scale is the smaller of width / 720 and height / 1280: 1.5, 0.75 and 0.5625 here.
  // The same 150 pixels thus take 115, 230 and about 306.7 units with the margin. In the last case
  // the height decides, although the screen is wide.
  for (const Size& s : {Size{{1080, 1920}, 1 / 1.5f}, Size{{540, 960}, 1 / 0.75f}, Size{{1280, 720}, 1 / 0.5625f}}) {
    SCOPED_TRACE(s.screen.x);
    world.engine().SetScreenSize(s.screen);
    world.Step();
    EXPECT_NEAR(back->BannerHeight(), 150 * s.unitsPerPixel * 1.15f, 1e-3f);
    EXPECT_NEAR(engine::RectTransform::Of(*panel).sizeDelta.y, -150 * s.unitsPerPixel * 1.15f, 1e-3f);
  }
}

// --- the play camera ------------------------------------------------------------

struct CameraCase {
  const char* name;
  bool orthographic;
  // At 0 the view keeps the design width, at 1 it keeps the designed height, and values between
  // blend the two. Values above 1 count as 1.
  float widthOrHeight;
  glm::vec2 screen;
  float expected;  // orthographic size, or vertical field of view in degrees
};

constexpr float kSize = 8;
constexpr float kFov = 60;

// The horizontal field of view that 60 degrees give at the design aspect.
float DesignHorizontalFov() { return CameraConstantWidth::CalcVerticalFov(kFov, 1280.0f / 720.0f); }
// The expected angle is worked out here without calling the camera's code for the screen's own
// aspect. For 1080 by 2340 the half-angle's tangent is about 0.325 * 2.167 = 0.704, which gives
// about 70.3 degrees.
float FovFor(float width, float height) {
  return 2 * std::atan(std::tan(DesignHorizontalFov() * 0.017453292f / 2) * height / width) * 57.29578f;
}

class CameraConstantWidthTest : public ::testing::TestWithParam<CameraCase> {
 protected:
  CameraConstantWidthTest() : world(1.0f / 60.0f, GetParam().screen) {
    engine::Application::SetPersistentDataPath(dir.path());
    engine::InstallUi();
  }

  engine::Camera* Build() {
    engine::Camera* cam = nullptr;
    world.LoadScene("camera", [&](engine::Scene&) {
      // The object stays inactive until the camera's values and WidthOrHeight are set. The keeper
      // derives later views from the camera's starting size and angle, so it must not wake before
      // they are in place.
      engine::GameObject& o = engine::GameObject::Create("Main Camera", nullptr, false);
      cam = &o.AddComponent<engine::Camera>();
      cam->orthographic = GetParam().orthographic;
      cam->orthographicSize = kSize;
      cam->fieldOfView = kFov;
      o.AddComponent<CameraConstantWidth>().WidthOrHeight = GetParam().widthOrHeight;
      o.SetActive(true);
    });
    world.Step();
    return cam;
  }

  testing_support::TempDir dir;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
};

TEST_P(CameraConstantWidthTest, TheViewFollowsTheScreensShape) {
  engine::Camera* cam = Build();
  const CameraCase& c = GetParam();
  EXPECT_NEAR(c.orthographic ? cam->orthographicSize : cam->fieldOfView, c.expected, 1e-3f);
}

// A screen of 0 by 0 has no aspect to compute with, so the view must stay as it was. Restoring the
// size then has to give the expected view again, which shows that the starting values were not
// lost meanwhile.
TEST_P(CameraConstantWidthTest, AMinimisedWindowKeepsTheLastView) {
  engine::Camera* cam = Build();
  const float size = cam->orthographicSize, fov = cam->fieldOfView;
  world.engine().SetScreenSize({0, 0});
  world.Step();
  EXPECT_FLOAT_EQ(cam->orthographicSize, size);
  EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
  world.engine().SetScreenSize(GetParam().screen);
  world.Step();
  EXPECT_NEAR(GetParam().orthographic ? cam->orthographicSize : cam->fieldOfView, GetParam().expected, 1e-3f);
}

// A screen twice as tall as the design doubles the orthographic size from 8 to 16 when the width
// is kept, and halfway between the two rules it is 12. The case names become part of the test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraConstantWidthTest,
    ::testing::Values(
        CameraCase{"OrthoDesignScreen", true, 0, {720, 1280}, kSize},
        CameraCase{"OrthoTwiceAsTall", true, 0, {720, 2560}, 2 * kSize},
        // A screen wider than the design keeps the designed height: the board
        // stays whole and the spare room goes to the sides.
        CameraCase{"OrthoWider", true, 0, {1440, 1280}, kSize},
        CameraCase{"OrthoLandscape", true, 0, {900, 500}, kSize},
        CameraCase{"OrthoWiderHalfway", true, 0.5f, {1440, 1280}, kSize},
        CameraCase{"OrthoKeepsHeight", true, 1, {720, 2560}, kSize},
        CameraCase{"OrthoHalfway", true, 0.5f, {720, 2560}, 1.5f * kSize},
        CameraCase{"OrthoClampsAboveOne", true, 3, {720, 2560}, kSize},
        CameraCase{"PerspDesignScreen", false, 0, {720, 1280}, kFov},
        CameraCase{"PerspTallPhone", false, 0, {1080, 2340}, FovFor(1080, 2340)},
        CameraCase{"PerspKeepsFov", false, 1, {1080, 2340}, kFov},
        CameraCase{"PerspLandscape", false, 0, {1280, 1024}, kFov}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

// At aspect 1 both angles are equal. At aspect 2 the tangent of 45 degrees is halved to 0.5, which
// gives about 53.1 degrees.
TEST(CameraConstantWidthFormulaTest, VerticalFovOfAHorizontalOne) {
  EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(90, 1), 90, 1e-3f);
  EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(90, 2), 2 * std::atan(0.5f) * 57.29578f, 1e-3f);
  // The round trip at the design aspect gives back the start-up field of view.
  EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(DesignHorizontalFov(), 720.0f / 1280.0f), kFov, 1e-3f);
}

class CameraBannerTest : public BannerLayoutTest {
 protected:
  CameraBannerTest() : BannerLayoutTest({1080, 2340}) {}
};

// The designed view's corners as the camera draws them, in pixels (y up).
struct Drawn {
  glm::vec2 lo, hi;
};
// The corners are taken on a plane 10 units in front of the camera. Depth does not matter to an
// orthographic view, but in perspective halfHeight must be the half height seen at that distance,
// which is why callers pass 10 * tan(30 degrees), about 5.77.
Drawn DesignView(const engine::Camera& cam, float halfHeight, float aspect) {
  const glm::vec3 centre = cam.transform().position() + glm::vec3(0, 0, 10);
  const glm::vec3 a = cam.WorldToScreenPoint(centre + glm::vec3(-halfHeight * aspect, -halfHeight, 0));
  const glm::vec3 b = cam.WorldToScreenPoint(centre + glm::vec3(halfHeight * aspect, halfHeight, 0));
  return {glm::vec2(a), glm::vec2(b)};
}

// The designed view fits whole into the screen above the banner, touching its
// sides or its top and the banner; the zone's room counts from the frame after
// it is announced, the backing's at once.
TEST_F(BannerLayoutTest, TheDesignedViewFitsAboveTheBanner) {
  struct Case {
    const char* name;
    bool orthographic;
    glm::vec2 screen;
    float zoneUnits;  // announced room, layout units
    float backDpi;    // the backing's default banner height follows the density; 0: no backing
  };
  // The cases cover both projections, screens limited by width and by height, and both sources of
  // the room. In the last one the zone announces 40 units while the backing reserves 50 * 192 /
  // 160 = 60, and the room is read from the backing.
  for (const Case& c : {Case{"tall, zone", true, {1080, 2340}, 100, 0}, Case{"wide, zone", true, {1440, 1280}, 100, 0},
                        Case{"perspective, wide, zone", false, {1440, 1280}, 100, 0},
                        Case{"perspective, tall, zone", false, {1080, 2340}, 100, 0},
                        Case{"landscape, backing", true, {900, 500}, 0, 480},
                        Case{"design, backing", true, {720, 1280}, 40, 192}}) {
    SCOPED_TRACE(c.name);
    world.engine().SetScreenSize(c.screen);
    // The zone outlives scene changes, so the previous case's height is cleared before the new
    // camera starts; otherwise the bare view would already make room for a banner.
    UpdateBannerZone::Instance().AdBannerHeight(0);
    if (c.backDpi > 0) engine::Application::SetScreenDpi(c.backDpi);
    engine::Camera* cam = nullptr;
    AdmobBannerBack* back = nullptr;
    world.LoadScene("camera", [&](engine::Scene&) {
      engine::GameObject& canvas = ScreenCanvas();
      engine::GameObject& o = engine::GameObject::Create("Main Camera", nullptr, false);
      // At z = -10 the plane measured by DesignView lies at z = 0, and the offset in x and y shows
      // that the fit does not depend on a camera at the origin.
      o.transform().SetPosition({3.5f, 8, -10});
      cam = &o.AddComponent<engine::Camera>();
      cam->orthographic = c.orthographic;
      cam->orthographicSize = kSize;
      cam->fieldOfView = kFov;
      auto& keeper = o.AddComponent<CameraConstantWidth>();
      if (c.backDpi > 0) {
        engine::GameObject& strip = engine::GameObject::Create("BannerBack", &canvas);
        back = &strip.AddComponent<AdmobBannerBack>();
        back->_bannerBack = &strip.AddComponent<engine::Image>();
        keeper._bannerBack = back;
      }
      o.SetActive(true);
    });
    world.Step(2);
    const Drawn bare = DesignView(*cam, c.orthographic ? kSize : 10 * std::tan(kFov * 0.017453292f / 2), 720.0f / 1280.0f);
    // The zone hears pixels and tells its listeners the canvas's units.
    const float scale = engine::Canvas::ScaleFactorFor(c.screen);
    // Multiplying by the canvas scale cancels the zone's conversion, so listeners hear exactly
    // zoneUnits. On the tall screen 150 pixels are written, 100 units are heard, and with the
    // margin the banner takes 115 units, or 172.5 pixels.
    UpdateBannerZone::Instance().AdBannerHeight(c.zoneUnits * scale);
    const float room = back ? back->BannerHeight() : c.zoneUnits * 1.15f;
    if (back) {
      EXPECT_FLOAT_EQ(room, std::nearbyint(50 * c.backDpi / 160)) << "no controller: the default height";
    }
    const float banner = room * scale;
    const float halfHeight = c.orthographic ? kSize : 10 * std::tan(kFov * 0.017453292f / 2);
    if (!back) {
      // The first step after the announcement must leave the view where it was, and the step after
      // this block must move it. With a backing the first step already has to show the result.
      world.Step();
      EXPECT_FLOAT_EQ(DesignView(*cam, halfHeight, 720.0f / 1280.0f).lo.y, bare.lo.y)
          << "the zone's room counts from the next frame";
    }
    world.Step();
    const Drawn d = DesignView(*cam, halfHeight, 720.0f / 1280.0f);
    const float drawnScale = (d.hi.y - d.lo.y) / 1280;  // screen pixels per design pixel
    // The bottom 57.5 design pixels are the design's own room for a banner.
    const float shown = d.lo.y + 57.5f * drawnScale;
    EXPECT_GE(d.lo.x, -0.05f);
    EXPECT_LE(d.hi.x, c.screen.x + 0.05f);
    EXPECT_LE(d.hi.y, c.screen.y + 0.05f);
    EXPECT_GE(d.lo.y, -0.05f);
    EXPECT_GE(shown, banner - 0.05f) << "the view shows the world under the banner";
    // The view may reach under the banner by its own bottom strip, but not below the screen. On
    // the tall screen the scale is 1.5, so the lowest place for its bottom edge is 172.5 - 86.25 =
    // 86.25 pixels.
    const float lowest = std::max(0.0f, banner - 57.5f * drawnScale);
    // The largest view that fits touches either both sides or both the top and the lowest allowed
    // line. Half a pixel of slack absorbs rounding in the projection.
    const bool fillsWidth = std::abs(d.lo.x) < 0.5f && std::abs(d.hi.x - c.screen.x) < 0.5f;
    const bool fillsHeight = std::abs(d.lo.y - lowest) < 0.5f && std::abs(d.hi.y - c.screen.y) < 0.5f;
    EXPECT_TRUE(fillsWidth || fillsHeight) << "as large as fits";
    EXPECT_NEAR(d.lo.x, c.screen.x - d.hi.x, 0.5f) << "centred across";
    // Space left over is split evenly above and below. On the tall screen the view is 1920 pixels
    // high, so 333.75 remain and its bottom edge lies near 253.
    EXPECT_NEAR(d.lo.y - lowest, c.screen.y - d.hi.y, 0.5f) << "centred in the room left";
    if (c.screen == glm::vec2(720, 1280) && banner <= 57.5f) {
      EXPECT_NEAR(drawnScale, 1, 1e-4f) << "the design screen shows the view as designed";
    }
  }
}

// The world keeps its designed place under the interface: the view scales as
// the canvas does while the banner stays within the design's room for it.
TEST(CameraFitTest, TheViewScalesWithTheCanvasUntilTheBannerOutgrowsItsRoom) {
  struct Case {
    glm::vec2 screen;
    float banner;
    float scale;  // expected pixels per design pixel
  };
  // The scale is the smallest of width / 720, height / 1280 and (height - banner) / (1280 - 57.5).
  // At 2400 by 1080 a banner of 45 pixels leaves 0.847, above the canvas's 0.844, so nothing
  // changes; one of 60 leaves 0.834 and shrinks the view.
  for (const Case& c : {Case{{720, 1280}, 57.5f, 1}, Case{{720, 1280}, 0, 1}, Case{{450, 800}, 30, 0.625f},
                        Case{{1080, 2340}, 90, 1.5f}, Case{{2400, 1080}, 45, 1080.0f / 1280.0f}, Case{{2400, 1080}, 60, (1080.0f - 60) / (1280 - 57.5f)},
                        Case{{720, 1280}, 180, (1280.0f - 180) / (1280 - 57.5f)},
                        Case{{900, 500}, 57.5f, (500 - 57.5f) / (1280 - 57.5f)}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " banner " << c.banner);
    const auto p = CameraConstantWidth::Fit(c.screen, {720, 1280}, c.banner, 57.5f, 0);
    EXPECT_NEAR(p.scale, std::min(c.scale, engine::Canvas::ScaleFactorFor(c.screen)), 1e-4f);
    // The part of the view above its bottom strip must start at or above the banner's top edge,
    // and the view's top must stay on the screen.
    EXPECT_GE(p.bottom + 57.5f * p.scale, c.banner - 1e-3f);
    EXPECT_LE(p.bottom + 1280 * p.scale, c.screen.y + 1e-3f);
  }
}

TEST_F(CameraBannerTest, ACameraEnabledAfterTheBannerStartsWithItsRoom) {
  // The height is announced before the camera exists, so the camera cannot hear it as an event and
  // has to read the stored value when it is enabled.
  UpdateBannerZone::Instance().AdBannerHeight(40);
  CameraConstantWidth* keeper = nullptr;
  world.LoadScene("camera", [&](engine::Scene&) {
    engine::GameObject& o = engine::GameObject::Create("Main Camera", nullptr, false);
    o.AddComponent<engine::Camera>();
    keeper = &o.AddComponent<CameraConstantWidth>();
    o.SetActive(true);
  });
  // No step has run, so the room must be there as soon as the object is activated. Without a
  // screen controller 40 pixels stay 40 units, and the margin of 1.15 makes them 46.
  EXPECT_FLOAT_EQ(keeper->minHeight, 46);
}

}  // namespace
