// The play scene on windows of every shape: the whole board, the row where the
// copies enter and every ghost stay in the picture, clear of the banner's
// backing and of the top bar, with the spare room along the long sides.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ads/AdmobBannerBack.h"
#include "game/Boards.h"
#include "game/FigureObject.h"
#include "game/PartFigure.h"
#include "look/LookImage.h"
#include "play/PlayFixture.h"
#include "platform/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/GUIController.h"
#include "ui/ScreenTop.h"

using namespace kelvano;

namespace look_test {
namespace {

// A rectangle in screen pixels, y up.
struct Box {
  glm::vec2 lo{1e9f}, hi{-1e9f};
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.lo.x << ", " << b.lo.y << ")-(" << b.hi.x << ", " << b.hi.y << ")";
}

// Where the camera draws a unit square centred on `centre`, facing it.
Box Square(glm::vec3 centre) {
  engine::Camera* cam = engine::Camera::main();
  Box box;
  if (!cam) return box;
  cam->SetTarget(engine::Engine::Current()->ScreenSize());
  for (glm::vec2 d : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
    const glm::vec3 s = cam->WorldToScreenPoint(centre + glm::vec3(d, 0));
    box.Add({s.x, s.y});
  }
  return box;
}

Box ScreenBox(const engine::RectTransform& rect) {
  const engine::UiRect r = rect.GetScreenRect(engine::Engine::Current()->ScreenSize());
  Box box;
  box.Add(r.min);
  box.Add(r.min + r.size);
  return box;
}

struct Shape {
  const char* name;
  glm::vec2 size;
};

class WindowShapeTest : public play_test::PlayFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  WindowShapeTest() : PlayFixture(GetParam().size) {}

  glm::vec2 Screen() const { return GetParam().size; }

  // The board's background blocks, by their squares' centres.
  std::vector<glm::vec3> Blocks() {
    std::vector<glm::vec3> out;
    for (const auto& place : Level()._boards->_blocks)
      if (place) out.push_back(place->transform().position());
    return out;
  }

  Box Board() {
    Box box;
    for (glm::vec3 b : Blocks()) {
      const Box s = Square(b);
      box.Add(s.lo);
      box.Add(s.hi);
    }
    return box;
  }

  // The top of the strip the banner's backing covers, in pixels from the bottom.
  float BannerTop() {
    auto backs = world.engine().FindObjectsOfType<AdmobBannerBack>();
    if (backs.empty() || !backs.front()->_bannerBack) return 0;
    return ScreenBox(*backs.front()->_bannerBack->rectTransform()).hi.y;
  }

  // Everything the top bar draws: the coin pill, its coin and its count.
  std::vector<Box> TopBar() {
    std::vector<Box> out;
    ScreenTop* top = GUIController::Instance().FoundScreen<ScreenTop>();
    if (!top || !top->IsShowed()) return out;
    for (engine::Graphic* g : top->gameObject().GetComponentsInChildren<engine::Graphic>())
      if (g->alpha() > 0 && g->rectTransform()) out.push_back(ScreenBox(*g->rectTransform()));
    return out;
  }

  void ExpectInPicture(const Box& box, float bannerTop, const std::string& what) {
    EXPECT_GE(box.lo.x, -0.5f) << what << " " << box;
    EXPECT_LE(box.hi.x, Screen().x + 0.5f) << what << " " << box;
    EXPECT_LE(box.hi.y, Screen().y + 0.5f) << what << " " << box;
    EXPECT_GE(box.lo.y, bannerTop - 0.5f) << what << " runs under the banner " << box;
  }
};

TEST_P(WindowShapeTest, TheWholeBoardAndEveryGhostShowAboveTheBanner) {
  StartLevel(2);
  ModelLevel* model = Level().CurrentModelLevel();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(Play([&] { return model->FigureFall() != nullptr; })) << "no copy ever fell";
  // Until the loading screen has faded out.
  bot.Reset();
  world.StepSeconds(0.6f);

  const float bannerTop = BannerTop();
  EXPECT_GT(bannerTop, 0) << "the game keeps room for a banner";
  const Box board = Board();
  ExpectInPicture(board, bannerTop, "the board");
  // The copies enter on the row above the board.
  const glm::vec3 spawn = Level().SpawnFigureTransform()->transform().position();
  for (int column = 0; column < Level()._column; ++column)
    ExpectInPicture(Square({static_cast<float>(column), spawn.y, 0}), bannerTop, "the spawn row");
  for (const auto& ghost : model->_baseFigures)
    for (const auto& cell : ghost->PartFigures())
      ExpectInPicture(Square(cell->transform().position()), bannerTop, "a ghost's cell");
  // Copies come in from above the spawn row, under the top bar as designed;
  // the board itself stays clear of it.
  for (const Box& bar : TopBar()) EXPECT_FALSE(bar.Overlaps(board)) << "the top bar " << bar << " covers the board " << board;
  // The spare room goes to both sides evenly, or above and below.
  const float left = board.lo.x, right = Screen().x - board.hi.x;
  EXPECT_NEAR(left, right, 2.0f) << "the board stands in the middle";

  // The picture shows the board's corner blocks uncovered: their faces are
  // drawn in the block's own colour, whatever lies over the rest of the screen.
  const char* out = std::getenv("KELVANO_LOOK_OUT");
  const std::string path =
      (out && *out ? std::string(out) : dir.path()) + "/shape_" + std::string(GetParam().name) + ".png";
  ASSERT_TRUE(world.SavePng(path));
  const Image image = Image::Load(path);
  ASSERT_EQ(image.width, static_cast<int>(Screen().x));
  ASSERT_EQ(image.height, static_cast<int>(Screen().y));
  // Blocks under a figure show the figure; the corners are the free blocks
  // nearest to the board's corners.
  std::vector<glm::vec3> blocks;
  auto occupied = [&](glm::vec3 b) {
    auto on = [&](const FigureObject* f) {
      if (f)
        for (const auto& cell : f->PartFigures())
          if (cell && glm::length(glm::vec2(cell->transform().position() - b)) < 0.5f) return true;
      return false;
    };
    if (on(model->FigureFall())) return true;
    for (const auto& ghost : model->_baseFigures)
      if (on(ghost.get())) return true;
    return false;
  };
  for (glm::vec3 b : Blocks())
    if (!occupied(b)) blocks.push_back(b);
  ASSERT_FALSE(blocks.empty());
  auto corner = [&](float sx, float sy) {
    return *std::max_element(blocks.begin(), blocks.end(), [&](glm::vec3 a, glm::vec3 b) {
      return a.x * sx + a.y * sy < b.x * sx + b.y * sy;
    });
  };
  engine::MeshRenderer* blockLook = Level()._boards->gameObject().GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(blockLook, nullptr);
  const glm::vec3 face = glm::vec3(blockLook->material()->GetColor("_Color"));
  for (glm::vec3 c : {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}) {
    const glm::vec3 seen = image.Mean(PixelOf(c, Screen()), 1);
    EXPECT_LT(glm::length(seen - face), 0.08f) << "the corner block at " << c.x << ", " << c.y << " is covered";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapeTest,
                         ::testing::Values(Shape{"Design720x1280", {720, 1280}}, Shape{"Portrait450x800", {450, 800}}, Shape{"Landscape900x500", {900, 500}},
                                           Shape{"FivebyFour1280x1024", {1280, 1024}},
                                           Shape{"Portrait600x1000", {600, 1000}}, Shape{"Wide2400x1080", {2400, 1080}},
                                           Shape{"TallPhone1080x2340", {1080, 2340}}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace look_test
