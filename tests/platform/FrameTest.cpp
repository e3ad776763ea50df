// The whole frame through the engine: world objects and interface together,
// drawn offscreen, and presses shared between the interface and the world.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/World.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Tests whole frames in two ways: by who receives a press, counted by this component, and by the
// colours in a saved picture. The Make helpers build a small scene whose positions the tests
// convert to pixels by hand, so the camera's size and the 720 x 1280 screen must stay in step with
// the numbers used. InstallUi comes before the scene is built in both tests that use the
// interface. The last test draws nothing and only asks which camera is the main one as the object
// tree changes.
struct Counter : Component, IPointerDownHandler {
  int downs = 0;
  void OnPointerDown(const PointerEvent&) override { ++downs; }
};

GameObject& MakeCamera() {
  GameObject& cam = GameObject::Create("camera");
  cam.transform().SetPosition({0, 0, -10});
  Camera& c = cam.AddComponent<Camera>();
  // The size is half the height of the view, so 20 units fill 1280 pixels, which gives 64 each.
  c.orthographicSize = 10;  // 64 px per unit at 720 x 1280
  // Pure black, so the picture test can tell empty background from blocks and text.
  c.background = {0, 0, 0, 1};
  return cam;
}

GameObject& MakeBlock(const char* name, glm::vec3 pos, Color color) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetPosition(pos);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = MeshKind::Quad;
  Material m;
  m.name = "Plain";
  m.SetColor("_Color", color);
  r.SetSharedMaterial(m);
  return o;
}

GameObject& MakeCanvas() {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  return canvas;
}

GameObject& MakeRect(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size) {
  GameObject& o = GameObject::Create(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  // With anchors and pivot all in the lower left corner, pos is the rectangle's own lower left
  // corner and size its full extent. {300, 600} with {120, 80} covers x 300 to 420 and y 600 to
  // 680, with its centre at (360, 640).
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0, 0};
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return o;
}

TEST(FrameTest, APressGoesToTheTopmostInterfaceElementNotTheColliderBeneath) {
  TestWorld world;
  InstallUi();
  MakeCamera();
  GameObject& block = MakeBlock("block", {0, 0, 0}, {1, 0, 0, 1});
  block.AddComponent<BoxCollider>();
  Counter& worldCounter = block.AddComponent<Counter>();
  GameObject& canvas = MakeCanvas();
  GameObject& lower = MakeRect(canvas, "lower", {300, 600}, {120, 80});
  lower.AddComponent<Image>();
  Counter& lowerCounter = lower.AddComponent<Counter>();
  // Same place and size as lower, so only the order decides: the later sibling lies on top.
  GameObject& upper = MakeRect(canvas, "upper", {300, 600}, {120, 80});
  upper.AddComponent<Image>();
  Counter& upperCounter = upper.AddComponent<Counter>();

  // The middle of the screen, where both rectangles and the block at the world's origin lie under
  // the pointer.
  world.Tap({360, 640});
  EXPECT_EQ(upperCounter.downs, 1);
  EXPECT_EQ(lowerCounter.downs, 0);
  EXPECT_EQ(worldCounter.downs, 0);

  // The image stays active and merely stops taking presses, which sets this case apart from
  // switching the object off below.
  upper.GetComponent<Image>()->raycastTarget = false;
  world.Tap({360, 640});
  EXPECT_EQ(lowerCounter.downs, 1) << "a graphic that takes no presses lets them through";

  lower.SetActive(false);
  upper.SetActive(false);
  world.Tap({360, 640});
  EXPECT_EQ(worldCounter.downs, 1) << "with nothing above, the world collider gets the press";
}

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
  // Rows are found by pitch, not by width times pixel size, because a surface may pad its rows.
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  // Copied as bytes because a pixel need not be aligned for a 32-bit read; value starts at zero so
  // that bytes a smaller pixel does not fill stay clear.
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  return value;
}

TEST(FrameTest, AFrameDrawnOffscreenShowsTheWorldAndACyrillicLabel) {
  TestWorld world;
  InstallUi();
  MakeCamera();
  MakeBlock("red", {-3, 5, 0}, {1, 0, 0, 1});
  MakeBlock("green", {3, 5, 0}, {0, 1, 0, 1});
  GameObject& canvas = MakeCanvas();
  GameObject& label = MakeRect(canvas, "label", {60, 100}, {600, 200});
  Text& text = label.AddComponent<Text>();
  text.SetText("Привет, мир");
  text.fontSize = 80;
  text.color = {1, 1, 1, 1};
  world.Step();

  TempDir dir;
  const std::string path = dir.File("frame.png");
  ASSERT_TRUE(world.SavePng(path));
  SDL_Surface* raw = IMG_Load(path.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  // Puts the pixels in one known layout, whatever the loader chose. The result is a new surface,
  // so the raw one can be freed at once and this one is freed at the end.
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(img->w, 720);
  ASSERT_EQ(img->h, 1280);
  // Here y counts down from the top, unlike the positions of presses and rectangles, so a point
  // higher up has a smaller y.
  auto rgb = [&](int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(PixelAt(img, x, y), img->format, &r, &g, &b, &a);
    return glm::ivec3(r, g, b);
  };
  // World (-3, 5) is 192 px left and 320 px up of the centre.
  EXPECT_EQ(rgb(360 - 192, 640 - 320), glm::ivec3(255, 0, 0));
  EXPECT_EQ(rgb(360 + 192, 640 - 320), glm::ivec3(0, 255, 0));
  EXPECT_EQ(rgb(360, 640), glm::ivec3(0, 0, 0)) << "the camera's clear colour between them";
  // The label's rectangle (y 100..300 from the bottom) holds white text pixels.
  int lit = 0;
  // Turns the label's range over to count from the top, rows 980 to 1179. Every second pixel each
  // way gives 100 x 300 samples, of which more than 200 must be nearly white.
  for (int y = 1280 - 300; y < 1280 - 100; y += 2)
    for (int x = 60; x < 660; x += 2)
      if (rgb(x, y).x > 200 && rgb(x, y).y > 200 && rgb(x, y).z > 200) ++lit;
  EXPECT_GT(lit, 200) << "the Cyrillic label was drawn";
  SDL_FreeSurface(img);
}

// The camera that draws is the first tagged one in the order of the scenes'
// trees (persistent scene first, an object before its children), else the
// first enabled one; it follows the tree as objects move, switch and go.
TEST(FrameTest, TheMainCameraIsTheFirstTaggedEnabledOneInTreeOrder) {
  TestWorld world;
  auto camera = [](const char* name, GameObject* parent, bool tagged) -> Camera& {
    Camera& c = GameObject::Create(name, parent).AddComponent<Camera>();
    c.isMain = tagged;
    return c;
  };
  // First in the tree but not tagged, so it must lose to any tagged camera that is enabled and
  // active.
  Camera& plain = camera("plain", nullptr, false);
  GameObject& holder = GameObject::Create("holder");
  Camera& nested = camera("nested", &holder, true);
  Camera& later = camera("later", nullptr, true);
  EXPECT_EQ(Camera::main(), &nested) << "a child comes before the roots after its parent";

  later.gameObject().SetSiblingIndex(0);
  EXPECT_EQ(Camera::main(), &later) << "moved to the front of the scene";
  later.gameObject().SetAsLastSibling();
  nested.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &later) << "a disabled camera does not draw";
  // Enabled again, so that in the next check only the inactive parent keeps nested out.
  nested.SetEnabled(true);
  holder.SetActive(false);
  EXPECT_EQ(Camera::main(), &later) << "nor one under an inactive object";
  GameObject::Destroy(&later.gameObject());
  // Lets the destruction take effect before the main camera is asked for again.
  world.Step();
  EXPECT_EQ(Camera::main(), &plain) << "with no tagged camera left, the first enabled one";

  Camera& survivor = camera("survivor", nullptr, true);
  GameObject::DontDestroyOnLoad(&survivor.gameObject());
  // Makes nested a candidate again, so survivor has to win by its place in the persistent scene
  // and not for want of a rival.
  holder.SetActive(true);
  EXPECT_EQ(Camera::main(), &survivor) << "the persistent scene is walked first";
  GameObject::Destroy(&survivor.gameObject());
  world.Step();
  EXPECT_EQ(Camera::main(), &nested);
}

}  // namespace
