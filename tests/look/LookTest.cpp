// The game as a player sees it: frames of the real game scene, rendered
// offscreen by the SDL backend while the player bot plays, then read back and
// sampled where the camera puts the figures.
#include <algorithm>
#include <cstdlib>

#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/PartFigure.h"
#include "game/ParticleBurst.h"
#include "game/ScreenGame.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "look/LookImage.h"
#include "platform/Tween.h"
#include "play/PlayFixture.h"
#include "shop/ScreenShopSkin.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace look_test {
namespace {

struct Span {
  float lo = 1e9f, hi = -1e9f;
};
Span Rows(const FigureObject& f) {
  Span s;
  for (const auto& cell : f.PartFigures())
    if (cell) {
      s.lo = std::min(s.lo, cell->transform().position().y);
      s.hi = std::max(s.hi, cell->transform().position().y);
    }
  return s;
}

// A cell's face between its bubble and its bevel, at the four corners: the
// colour of the cell itself, whatever its bubble shows.
float CellLightness(const Image& image, glm::vec3 centre) {
  float sum = 0;
  for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
    sum += Lightness(image.Mean(PixelOf(centre + glm::vec3(d * 0.31f, 0), kFrame), 1));
  return sum / 4;
}

float FigureLightness(const Image& image, const FigureObject& f) {
  float sum = 0;
  int n = 0;
  for (const auto& cell : f.PartFigures())
    if (cell) {
      sum += CellLightness(image, cell->transform().position());
      ++n;
    }
  return n ? sum / static_cast<float>(n) : -1;
}

class LookTest : public play_test::PlayFixture {
 protected:
  // Frames go to KELVANO_LOOK_OUT when it is set, so a person can look at them.
  Image Render(const std::string& name) {
    const char* out = std::getenv("KELVANO_LOOK_OUT");
    const std::string path = (out && *out ? std::string(out) : dir.path()) + "/" + name + ".png";
    EXPECT_TRUE(world.SavePng(path)) << name;
    Image image = Image::Load(path);
    EXPECT_EQ(image.width, static_cast<int>(kFrame.x)) << name;
    EXPECT_EQ(image.height, static_cast<int>(kFrame.y)) << name;
    return image;
  }

  // Something fills the frame: it is not the clear colour alone.
  void ExpectDrawn(const Image& image, const std::string& name) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const Image empty = Image::Filled(image.width, image.height, cam->background);
    EXPECT_GT(image.DifferingShare(empty), 0.2) << name << " looks empty";
  }

  // Plays until a copy falls in the open, well above its ghost with free
  // board between them, and checks the three read apart in the frame.
  void FallingCopyAndGhost(const std::string& name) {
    ModelLevel* model = Level().CurrentModelLevel();
    ASSERT_NE(model, nullptr);
    FigureObject* copy = nullptr;
    ASSERT_TRUE(Play([&] {
      FigureObject* f = model->FigureFall();
      if (!f || !f->BaseFigureObject()) return false;
      const Span c = Rows(*f), g = Rows(*f->BaseFigureObject());
      if (c.hi < 12.5f && c.lo > g.hi + 2.5f) copy = f;
      return copy != nullptr;
    })) << "no copy ever fell clear of its ghost";
    const Image falling = Render(name);
    ExpectDrawn(falling, name);
    const float ghostLight = FigureLightness(falling, *copy->BaseFigureObject());
    const float copyLight = FigureLightness(falling, *copy);
    EXPECT_GT(ghostLight, copyLight + 0.05f) << name << ": the ghost must read lighter than its falling copy";
    // The copy has yet to fall through the square right under its lowest cell.
    glm::vec3 lowest(0, 1e9f, 0);
    for (const auto& cell : copy->PartFigures())
      if (cell && cell->transform().position().y < lowest.y) lowest = cell->transform().position();
    const float boardLight = Lightness(falling.Mean(PixelOf(lowest - glm::vec3(0, 1, 0), kFrame), 6));
    EXPECT_GT(std::abs(boardLight - ghostLight), 0.08f) << name << ": the ghost must stand out from the board";
  }

  // Lets go of the screen and lets running animations settle.
  void Settle(float seconds) {
    bot.Reset();
    world.StepSeconds(seconds);
  }
};

TEST_F(LookTest, TheMenuIsDrawnOverTheWorld) {
  DataManager::Instance().SetIdLevel(1);
  GameManager::Instance().NeedSkipMenu = false;
  GameManager::Instance().LoadSimpleGame();
  ASSERT_TRUE(world.StepUntil([] { return ShownScreen<ScreenMenu>() != nullptr; }, 60 * 20)) << "no menu";
  world.StepSeconds(0.5f);
  ExpectDrawn(Render("menu"), "menu");

  // The shop over the menu, then its fireworks.
  GUIController& gui = GUIController::Instance();
  ScreenShopSkin* shop = gui.FoundScreen<ScreenShopSkin>();
  ASSERT_NE(shop, nullptr);
  gui.ShowScreen(shop, false);
  world.StepSeconds(0.5f);
  const Image plain = Render("shop");
  shop->ShowFireworks();
  world.StepSeconds(0.3f);
  const Image lit = Render("shop_fireworks");
  for (const auto& object : shop->_winObjects) {
    ASSERT_TRUE(object);
    auto* burst = object->GetComponent<ParticleBurst>();
    ASSERT_NE(burst, nullptr) << object->name;
    EXPECT_GT(burst->AliveCount(), 0) << object->name;
  }
  EXPECT_GT(lit.DifferingShare(plain), 0.01) << "the fireworks must show over the shop";
}

TEST_F(LookTest, TheGhostReadsOnTheOtherBoardToo) {
  StartLevel(1);
  ASSERT_EQ(Level().LevelData().TypeBack(), TypeBackEnum::Back2);
  FallingCopyAndGhost("falling_back2");
}

TEST_F(LookTest, ALevelReadsWellFromTheFirstCopyToTheWinScreen) {
  StartLevel(2);
  ModelLevel* model = Level().CurrentModelLevel();
  ASSERT_NE(model, nullptr);
  FallingCopyAndGhost("falling");

  // On its way to its slot, the toy is wrapped in the travel effect.
  engine::GameObject& travel = *Level()._effectTransform;
  ASSERT_TRUE(Play([&] { return travel.activeInHierarchy(); })) << "the toy never set off";
  Settle(0.6f);
  ASSERT_TRUE(travel.activeInHierarchy());
  ASSERT_NE(travel.GetComponent<ParticleBurst>(), nullptr);
  EXPECT_GT(travel.GetComponent<ParticleBurst>()->AliveCount(), 0);
  ExpectDrawn(Render("travel"), "travel");

  // The toy at its slot, some sides popped.
  ASSERT_TRUE(Play([&] {
    ScreenGame* s = ShownScreen<ScreenGame>();
    return s && !s->_blockPanelTransform->activeInHierarchy() &&
           Level().CountPopKill() >= std::max(1, Level().CountPop() / 6);
  })) << "the toy never became poppable";
  Settle(0.4f);
  ASSERT_LT(Level().CountPopKill(), Level().CountPop() / 2) << "too many pops to show the first face";
  {
    const Image toy = Render("toy");
    ExpectDrawn(toy, "toy");
    // The sides facing the camera, raised or pressed flat.
    glm::vec3 raised(0), flat(0);
    int nRaised = 0, nFlat = 0;
    for (FigureObject* figure : [&] {
           std::vector<FigureObject*> all;
           for (const auto& f : model->FallsObjects())
             if (f) all.push_back(f.get());
           return all;
         }())
      for (const auto& bubble : figure->BubbleItem()._bubblesItem) {
        if (!bubble) continue;
        for (BubbleItemPart* side : {bubble->_backBubbleItemItem.get(), bubble->_forwardBubbleItemItem.get()}) {
          if (!side || side->transform().position().z > bubble->transform().position().z) continue;
          const glm::vec3 c = toy.Mean(PixelOf(side->transform().position(), kFrame), 3);
          if (side->IsCanPop()) {
            raised += c;
            ++nRaised;
          } else if (side->IsPop()) {
            flat += c;
            ++nFlat;
          }
        }
      }
    ASSERT_GT(nRaised, 0);
    ASSERT_GT(nFlat, 0);
    EXPECT_GT(glm::length(raised / float(nRaised) - flat / float(nFlat)), 0.08f)
        << "raised and flat bubbles must look different";
  }

  // Half way through, mid-turn.
  engine::GameObject& toyObject = *Level()._newFigureTransform;
  ASSERT_TRUE(Play([&] { return engine::Tweens::IsTweening(&toyObject); })) << "the toy never turned";
  Settle(Level()._timeRotate * 0.5f);
  ExpectDrawn(Render("turn"), "turn");

  // The last pop lights the win effects; the win screen follows.
  ASSERT_TRUE(Play([&] { return Game().IsEndGame(); }));
  Settle(0.7f);
  for (const auto& effect : Level()._effectsWinTransform) {
    ASSERT_TRUE(effect && effect->activeInHierarchy());
    if (auto* burst = effect->GetComponent<ParticleBurst>()) {
      EXPECT_GT(burst->AliveCount(), 0) << effect->name;
    }
  }
  const Image effects = Render("win_effects");
  ExpectDrawn(effects, "win effects");

  ASSERT_TRUE(world.StepUntil([] { return ShownScreen<ScreenWin>() != nullptr; }, 60 * 5)) << "no win screen";
  world.StepSeconds(0.5f);
  const Image win = Render("win");
  ExpectDrawn(win, "win");
  EXPECT_GT(win.DifferingShare(effects), 0.1) << "the win screen must show over the effects";
}

}  // namespace
}  // namespace look_test
