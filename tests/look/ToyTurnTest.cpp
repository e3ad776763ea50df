// The toy turning over at half the pops, frame by frame, as the drawer
// projects it: every bubble stays on its own tile, the face turned away stays
// hidden behind its tiles, and nothing of the toy is drawn outside its tiles.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/FigureObject.h"
#include "game/PartFigure.h"
#include "look/LookImage.h"
#include "play/PlayFixture.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

using namespace kelvano;

namespace look_test {
namespace {

// A renderer's unit square as the drawer projects it: pixels, y down.
engine::Quad Drawn(const engine::MeshRenderer& r) {
  engine::Camera* cam = engine::Camera::main();
  cam->SetTarget(kFrame);
  const glm::mat4 m = r.transform().LocalToWorld();
  static const glm::vec3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  engine::Quad q;
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 s = cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(corners[i], 1)));
    q.p[i] = {s.x, kFrame.y - s.y};
  }
  return q;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// How far a point lies outside a convex quad (0 inside), either winding.
float Outside(glm::vec2 p, const engine::Quad& q) {
  int sign = 0;
  bool inside = true;
  for (int i = 0; i < 4; ++i) {
    const float c = Cross(q.p[(i + 1) % 4] - q.p[i], p - q.p[i]);
    const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) inside = false;
  }
  if (inside) return 0;
  float d = 1e9f;
  for (int i = 0; i < 4; ++i) d = std::min(d, DistanceToSegment(p, q.p[i], q.p[(i + 1) % 4]));
  return d;
}

// One side's drawn look with the tile it sits on.
struct SideLook {
  const engine::MeshRenderer* look;
  const engine::MeshRenderer* tile;
  const BubbleItemPart* side;
};

class ToyTurnTest : public play_test::PlayFixture {
 protected:
  std::vector<SideLook> Looks() {
    std::vector<SideLook> out;
    for (const auto& figure : Level().CurrentModelLevel()->FallsObjects()) {
      if (!figure) continue;
      for (const auto& cell : figure->PartFigures()) {
        if (!cell || !cell->_meshRenderer) continue;
        auto* bubble = cell->gameObject().GetComponentInChildren<BubbleItem>();
        if (!bubble) continue;
        for (BubbleItemPart* side : {bubble->_backBubbleItemItem.get(), bubble->_forwardBubbleItemItem.get()})
          if (side)
            for (engine::MeshRenderer* r : side->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
              out.push_back({r, cell->_meshRenderer.get(), side});
      }
    }
    return out;
  }

  // Where the drawer puts a renderer in this frame's drawing order; -1 when
  // it is not drawn.
  static int Order(const engine::RenderList& list, const engine::MeshRenderer& r) {
    const engine::Quad q = Drawn(r);
    for (size_t i = 0; i < list.world.size(); ++i)
      if (list.world[i].quad == q) return static_cast<int>(i);
    return -1;
  }

  std::string Save(const engine::RenderList& list, const std::string& name) {
    const char* out = std::getenv("KELVANO_LOOK_OUT");
    const std::string path = (out && *out ? std::string(out) : dir.path()) + "/" + name + ".png";
    EXPECT_TRUE(world.engine().Backend()->SavePng(list, path));
    return path;
  }
};

TEST_F(ToyTurnTest, EveryBubbleStaysOnItsTileThroughTheTurn) {
  StartLevel(2);
  engine::GameObject& toy = *Level()._newFigureTransform;
  ASSERT_TRUE(Play([&] {
    return 2 * Level().CountPopKill() >= Level().CountPop() && engine::Tweens::IsTweening(&toy);
  })) << "the toy never turned";
  // Hands off while it turns.
  bot.Reset();
  // A first picture sets up the offscreen backend for the later ones.
  ASSERT_TRUE(world.SavePng(dir.File("start.png")));

  int frames = 0, checkedAway = 0, pictures = 0;
  engine::RenderList list;
  while (engine::Tweens::IsTweening(&toy) && frames < 600) {
    world.Step();
    ++frames;
    world.engine().BuildFrame(list);
    const glm::vec3 toCamera = -(engine::Camera::main()->transform().rotation() * glm::vec3(0, 0, 1));
    for (const SideLook& s : Looks()) {
      const int look = Order(list, *s.look);
      if (look < 0) continue;  // hidden, or too thin to draw
      const engine::Quad dome = Drawn(*s.look);
      const engine::Quad tile = Drawn(*s.tile);
      for (const glm::vec2& p : dome.p)
        ASSERT_LE(Outside(p, tile), 1.5f) << "frame " << frames << ": a bubble off its tile at " << p.x << ", " << p.y;
      // A side faces out of its tile along its own -z.
      const float facing = glm::dot(s.side->transform().rotation() * glm::vec3(0, 0, -1), toCamera);
      const int under = Order(list, *s.tile);
      if (under < 0 || std::abs(facing) < 0.1f) continue;
      if (facing > 0) {
        EXPECT_GT(look, under) << "frame " << frames << ": a bubble facing the player is drawn under its tile";
      } else {
        EXPECT_LT(look, under) << "frame " << frames << ": a bubble of the far face is drawn over its tile";
        ++checkedAway;
      }
    }

    // Pictures at a quarter, half and three quarters of the turn: with the toy
    // and without it, the frames differ only on the toy's tiles.
    const float angle = toy.transform().eulerAngles().y;
    if (pictures < 3 && frames % 9 == 0) {
      ++pictures;
      const std::string name = "turn_" + std::to_string(frames);
      const Image with = Image::Load(Save(list, name));
      toy.SetActive(false);
      engine::RenderList bare;
      world.engine().BuildFrame(bare);
      toy.SetActive(true);
      const Image without = Image::Load(Save(bare, name + "_bare"));
      std::vector<engine::Quad> tiles;
      for (const auto& figure : Level().CurrentModelLevel()->FallsObjects())
        if (figure)
          for (const auto& cell : figure->PartFigures())
            if (cell && cell->_meshRenderer) tiles.push_back(Drawn(*cell->_meshRenderer));
      int stray = 0;
      for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
          if (glm::length(with.At(x, y) - without.At(x, y)) < 0.05f) continue;
          const glm::vec2 p(x + 0.5f, y + 0.5f);
          float nearest = 1e9f;
          for (const engine::Quad& t : tiles) nearest = std::min(nearest, Outside(p, t));
          if (nearest > 2.0f) ++stray;
        }
      EXPECT_EQ(stray, 0) << name << " (turned " << angle << " degrees): pixels of the toy outside its tiles";
    }
  }
  EXPECT_GT(frames, 10) << "the turn took no time";
  EXPECT_GE(pictures, 3);
  EXPECT_GT(checkedAway, 0) << "no side of the far face was seen during the turn";
}

}  // namespace
}  // namespace look_test
