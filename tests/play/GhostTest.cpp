// Ghosts and the falling copy as the player sees them, on every shipped level
// played through the real scene: every ghost stands out from the board, a
// ghost glows exactly while its copy lines up with it, and no cell of the copy
// is drawn over the level title.
#include <set>

#include "game/Boards.h"
#include "game/FallingCopyLook.h"
#include "game/FigureObject.h"
#include "game/GhostLook.h"
#include "game/LevelCheck.h"
#include "game/ScreenGame.h"
#include "game/ScreenWin.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "play/PlayFixture.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace play_test {
namespace {

using Squares = std::set<std::pair<long, long>>;

Squares SquaresOf(const FigureObject& f, long down = 0) {
  Squares out;
  for (const auto& cell : f.PartFigures()) {
    const glm::vec3 p = cell->transform().position();
    out.insert({std::lround(p.x), std::lround(p.y) - down});
  }
  return out;
}

// Whether some straight drop of the copy puts its cells on the ghost's, worked
// out square by square.
bool DropCovers(const FigureObject& copy, const FigureObject& ghost) {
  const Squares target = SquaresOf(ghost);
  for (long down = 0; down < 40; ++down)
    if (SquaresOf(copy, down) == target) return true;
  return false;
}

engine::Color BoardColor() {
  Boards* boards = engine::Engine::Current()->FindObjectOfType<Boards>();
  if (!boards) return {0, 0, 0, 0};
  for (auto& child : boards->gameObject().Children())
    if (child->activeInHierarchy())
      if (auto* r = child->GetComponent<engine::MeshRenderer>(); r && r->material())
        return r->material()->GetColor("_Color");
  return {0, 0, 0, 0};
}

class GhostTest : public PlayFixture {
 protected:
  void PlayAndWatch(int level);
  long long apartSeen_ = 0;  // frames a copy was apart from its ghost, over the levels played
};

void GhostTest::PlayAndWatch(int level) {
  SCOPED_TRACE("level " + std::to_string(level + 1));
  StartLevel(level);
  ASSERT_EQ(Level().LevelIndex(), level);
  ModelLevel& model = *Level().CurrentModelLevel();
  auto* look = model.gameObject().GetComponent<FallingCopyLook>();
  ASSERT_NE(look, nullptr);
  const engine::Color board = BoardColor();
  ASSERT_GT(board.a, 0.0f);
  ScreenGame* screen = GUIController::Instance().FoundScreen<ScreenGame>();
  const float ceilingY = Level().SpawnFigureTransform()->transform().position().y + 0.5f;

  float lowest = 100;
  int linedFrames = 0, apartFrames = 0, ghostsSeen = 0;
  const FigureObject* lastGhost = nullptr;
  ASSERT_TRUE(Play([&] {
    const glm::vec2 size = engine::Engine::Current()->ScreenSize();
    const engine::UiRect title = screen->_levelText->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect(size);
    FigureObject* fall = model.FigureFall();
    for (size_t i = 0; i < model._baseFigures.size(); ++i) {
      const FigureObject& ghost = *model._baseFigures[i];
      const bool shown = ghost.gameObject().activeInHierarchy();
      if (shown) {
        for (const auto& cell : ghost.PartFigures())
          lowest = std::min(lowest, ContrastRatio(Over(cell->_meshRenderer->material()->GetColor("_Color"), board), board));
        if (&ghost != lastGhost) ++ghostsSeen, lastGhost = &ghost;
      }
      const bool lined = shown && fall && fall->BaseFigureObject() == &ghost && DropCovers(*fall, ghost);
      EXPECT_EQ(look->IsGlowing(i), lined) << "figure " << i;
      if (fall && fall->BaseFigureObject() == &ghost) ++(lined ? linedFrames : apartFrames);
    }
    // The newest copy, from the frame it is made: it waits a moment at the
    // spawn point before it falls.
    if (!model.FallsObjects().empty())
      for (const auto& cell : model.FallsObjects().back()->PartFigures()) {
        const glm::vec3 p = cell->transform().position();
        const bool drawn = cell->_meshRenderer->enabled();
        EXPECT_EQ(drawn, p.y < ceilingY) << "a cell above the spawn row shows, or one below it does not";
        if (!drawn) continue;
        const glm::vec2 lo = PlayerBot::ScreenPoint(p - glm::vec3(0.5f, 0.5f, 0));
        const glm::vec2 hi = PlayerBot::ScreenPoint(p + glm::vec3(0.5f, 0.5f, 0));
        EXPECT_FALSE(lo.x < title.max().x && hi.x > title.min.x && lo.y < title.max().y && hi.y > title.min.y)
            << "a cell at row " << p.y << " is drawn over the level title";
      }
    ScreenWin* win = GUIController::Instance().FoundScreen<ScreenWin>();
    return win && win->IsShowed();
  })) << "the bot did not win level " << level;
  world.StepSeconds(1);  // the win screen counts the level up once it is in
  EXPECT_EQ(ghostsSeen, static_cast<int>(model._baseFigures.size()));
  EXPECT_GE(lowest, kGhostMinContrast);
  EXPECT_GT(linedFrames, 0);
  // A copy apart from its ghost needs a figure that can stand the wrong way,
  // and spins that leave it so: a small toy may come lined up all the way.
  bool turns = false;
  for (const auto& figure : Level().LevelData().LevelModel()._baseFigures)
    turns = turns || MatchingAngels(figure).size() < 4;
  if (turns) apartSeen_ += apartFrames;
}

TEST_F(GhostTest, OnEveryShippedLevelGhostsStandOutGlowWhenLinedUpAndTheCopyStaysOffTheTitle) {
  const int levels = static_cast<int>(Game()._levelConfig->LevelsData().size());
  ASSERT_GT(levels, 0);
  for (int level = 0; level < levels && !HasFatalFailure(); ++level) PlayAndWatch(level);
  // The glow went off while copies were turned away, level after level.
  EXPECT_GT(apartSeen_, static_cast<long long>(levels));
}

}  // namespace
}  // namespace play_test
