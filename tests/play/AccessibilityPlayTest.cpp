// Colour by symbol and reduced motion in the real play scene, played by the
// bot: what the frame shows with each option on and off, switched at once, and
// that reduced motion leaves the play's timing and outcome as they were.
#include <map>
#include <set>

#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/BubbleSymbolLook.h"
#include "game/ColourSymbols.h"
#include "game/ColourVision.h"
#include "game/FigureObject.h"
#include "game/LevelResume.h"
#include "game/ParticleBurst.h"
#include "game/ScreenGame.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "play/PlayFixture.h"
#include "profile/GameOptions.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace play_test {
namespace {

// Plays levels with the bot and reads each option's effect from the render list and from the live
// scene's components and particle counts. The symbol tests stop at a chosen moment, flip the
// option and build the list again without stepping a frame, so a change that needed a frame to
// arrive would fail. The motion tests play one level twice, option off and then on, and compare
// the two LevelRun records. Poppable tells when a toy has finished its trip: the game screen is up
// and its blocking panel is gone.
bool Poppable() {
  ScreenGame* s = GUIController::Instance().FoundScreen<ScreenGame>();
  return s && s->IsShowed() && !s->_blockPanelTransform->activeInHierarchy();
}

// The bubbles of the frame as drawn, with their symbols.
std::vector<engine::ShapeItem> DrawnBubbles() {
  // The list is built from the scene as it stands, with no step of the world, so two calls around
  // an option change differ by that option alone.
  engine::RenderList list;
  engine::RenderWorld(list);
  std::vector<engine::ShapeItem> out;
  for (const auto& item : list.world)
    if (item.kind == engine::ShapeKind::Bubble) out.push_back(item);
  return out;
}

// Counts live particles at this instant over the bursts under the active scene's roots. A caller
// that adds it up frame by frame counts a particle once for each frame it lives.
int ParticlesAlive() {
  int alive = 0;
  for (const auto& root : engine::Engine::Current()->ActiveScene().Roots())
    for (auto* burst : root->GetComponentsInChildren<ParticleBurst>()) alive += burst->AliveCount();
  return alive;
}

class AccessibilityPlayTest : public PlayFixture {};

TEST_F(AccessibilityPlayTest, SymbolsShowOnEveryBubbleOfTheToyOnlyWhileTheOptionIsOn) {
  StartLevel(2);  // a toy of several colours
  ASSERT_TRUE(Play(Poppable));
  ASSERT_FALSE(GameOptions::ColourSymbols());
  const auto off = DrawnBubbles();
  // An empty list would let the loops over it pass without checking a bubble.
  ASSERT_FALSE(off.empty());
  for (const auto& b : off) EXPECT_TRUE(b.icon.empty());

  GameOptions::SetColourSymbols(true);
  const auto on = DrawnBubbles();
  ASSERT_EQ(on.size(), off.size()) << "the symbols are drawn on the bubbles, not beside them";
  // One symbol per authored colour, different for different colours.
  std::map<std::string, std::set<std::string>> symbolsOfColour;
  // The map turned round, symbol to colour, to catch two colours sharing one symbol.
  std::map<std::string, std::string> colourOfSymbol;
  for (const auto& copy : Level().CurrentModelLevel()->FallsObjects()) {
    // Copies painted the same base colour give the same hex key, so their symbols gather in one
    // set.
    const std::string colour = HexColour(glm::dvec3(glm::vec3(copy->BubbleItem()._onPopitColor.BaseColor())));
    auto* look = copy->gameObject().GetComponent<BubbleSymbolLook>();
    ASSERT_NE(look, nullptr);
    for (const auto& bubble : copy->BubbleItem().BubblesItem())
      for (BubbleItemPart* side : {bubble->_backBubbleItemItem.get(), bubble->_forwardBubbleItemItem.get()})
        for (const auto* mesh : {&side->_onMeshItemBubble, &side->_offMeshItemBubble}) {
          // Each bubble has two sides, and each side an on and an off mesh, so four renderers must
          // carry the symbol. A bubble then keeps it whichever way it is popped.
          ASSERT_FALSE(mesh->_meshRenderer->symbol.empty());
          symbolsOfColour[colour].insert(mesh->_meshRenderer->symbol);
        }
  }
  // With a single colour the check that symbols differ would hold trivially.
  ASSERT_GT(symbolsOfColour.size(), 1u);
  for (const auto& [colour, symbols] : symbolsOfColour) {
    EXPECT_EQ(symbols.size(), 1u) << colour;
    const std::string& symbol = *symbols.begin();
    // emplace reports false when the symbol is already a key. If two colours both had symbol A,
    // the first would store A and the second would fail here, with the message naming both
    // colours.
    EXPECT_TRUE(colourOfSymbol.emplace(symbol, colour).second) << colour << " and " << colourOfSymbol[symbol];
  }
  for (const auto& b : on) EXPECT_FALSE(b.icon.empty());

  GameOptions::SetColourSymbols(false);
  for (const auto& b : DrawnBubbles()) EXPECT_TRUE(b.icon.empty()) << "switched off at once";
}

TEST_F(AccessibilityPlayTest, TheFallingCopyAndItsGhostCarryItsSymbolToo) {
  GameOptions::SetColourSymbols(true);
  StartLevel(3);
  FigureObject* copy = nullptr;
  // A copy alone is not enough: the ghost cells counted below come from its BaseFigureObject, so
  // the wait asks for both.
  ASSERT_TRUE(Play([&] {
    copy = Level().CurrentModelLevel()->FigureFall();
    return copy && copy->BaseFigureObject();
  }));
  // The expected symbol comes straight from the shipped table and the copy's base colour, not from
  // a renderer, so the drawn icons are checked against an independent source.
  const std::string expected =
      ColourSymbols::Shipped().SymbolFor(glm::vec3(copy->BubbleItem()._onPopitColor.BaseColor()));
  ASSERT_FALSE(expected.empty());
  engine::RenderList list;
  engine::RenderWorld(list);
  int bubbles = 0, ghostCells = 0;
  for (const auto& item : list.world) {
    if (item.kind == engine::ShapeKind::Bubble) {
      EXPECT_EQ(item.icon, expected);
      ++bubbles;
    }
    // Blocks without an icon are passed over. One that has an icon must be a ghost cell, which the
    // alpha check and the count below confirm.
    if (item.kind == engine::ShapeKind::Block && !item.icon.empty()) {
      EXPECT_EQ(item.icon, expected);
      EXPECT_LT(item.color.a, 1.0f) << "only the see-through ghost's cells carry it";
      ++ghostCells;
    }
  }
  EXPECT_GT(bubbles, 0);
  // Exactly one marked block per cell of the ghost: a missing symbol or a stray one elsewhere on
  // the board changes the count.
  EXPECT_EQ(ghostCells, static_cast<int>(copy->BaseFigureObject()->PartFigures().size()));
  GameOptions::SetColourSymbols(false);
  engine::RenderList after;
  engine::RenderWorld(after);
  for (const auto& item : after.world) EXPECT_TRUE(item.icon.empty());
}

// The whole play of a level, frame by frame: when the toy became poppable
// (counted from its last landing), where it was on each frame of its trip, its
// opacity, the particles, and the outcome.
struct LevelRun {
  // Stays -1 until a trip has been played.
  int tripFrames = -1;
  std::vector<glm::vec3> trip;
  // The minimum over the toy's renderers and the frames of the trip. It starts at 1, so it remains
  // exactly 1 if nothing fades.
  float lowestOpacity = 1;
  // A sum over frames, not a peak: 5 particles alive for 10 frames add 50. Only zero against
  // non-zero matters.
  int particlesDuringTrip = 0;
  int particlesAtWin = 0;
  bool won = false;
  int pops = 0;
};

class ReducedMotionPlayTest : public PlayFixture {
 protected:
  // Plays one level to its end and returns the record. It uses EXPECT throughout because
  // googletest's ASSERT macros return without a value and so cannot be used in a function that
  // returns one.
  LevelRun PlayLevel(int lastLevel) {
    LevelRun run;
    StartLevel(lastLevel);
    // No figures left to fall marks the last landing, from which the trip's frames are counted.
    EXPECT_TRUE(Play([&] { return KelvanoGame::IsAwake() && Game().LevelController() && Level().CountFigure() == 0; }));
    engine::GameObject* toy = Level()._newFigureTransform.get();
    int frames = 0;
    // The last argument is the watcher that records the trip while the bot plays; the trip may
    // take at most 600 frames, 10 seconds at 60 a second.
    EXPECT_TRUE(testing_support::PlayUntil(world, bot, Poppable, 600, [&] {
      ++frames;
      run.trip.push_back(toy->transform().position());
      for (auto* r : toy->GetComponentsInChildren<engine::MeshRenderer>())
        run.lowestOpacity = std::min(run.lowestOpacity, r->opacity);
      run.particlesDuringTrip += ParticlesAlive();
    }));
    run.tripFrames = frames;
    EXPECT_TRUE(Play([&] { return Game().IsEndGame(); }));
    // Half a second lets the effects of the win get going before their particles are counted.
    world.StepSeconds(0.5f);
    run.particlesAtWin = ParticlesAlive();
    run.pops = Level().CountPop();
    run.won = Level().CountPopKill() >= Level().CountPop();
    // As the win screen would: the next play starts afresh, not resumed.
    if (kelvano::LevelResume* resume = kelvano::LevelResume::InScene()) resume->Clear();
    return run;
  }
};

TEST_F(ReducedMotionPlayTest, TheToyFadesToItsSlotInTheFlightsTimeWithNoParticles) {
  // The run with motion comes first, while the option is still off. Its particles must be above
  // zero, or the zeros expected of the second run would prove nothing.
  const LevelRun moving = PlayLevel(1);
  ASSERT_GT(moving.particlesDuringTrip, 0);
  ASSERT_GT(moving.particlesAtWin, 0);
  ASSERT_EQ(moving.lowestOpacity, 1.0f);

  GameOptions::SetReducedMotion(true);
  const LevelRun still = PlayLevel(1);
  // Frames can be compared exactly because the test world advances by a fixed step of a sixtieth
  // of a second.
  EXPECT_EQ(still.tripFrames, moving.tripFrames) << "the toy becomes poppable at the same moment";
  EXPECT_EQ(still.trip.back(), moving.trip.back()) << "and at the same slot";
  EXPECT_EQ(still.particlesDuringTrip, 0);
  EXPECT_EQ(still.particlesAtWin, 0) << "no confetti or fireworks";
  EXPECT_LT(still.lowestOpacity, 0.2f) << "the toy faded out on its way";
  // No flight: on every frame the toy is where it was built or at its slot.
  for (const glm::vec3& p : still.trip) EXPECT_TRUE(p == still.trip.front() || p == still.trip.back());
  // A flight passes through between them.
  int between = 0;
  // Each comparison adds 0 or 1, so this counts the frames spent strictly between the two ends.
  for (const glm::vec3& p : moving.trip) between += p != moving.trip.front() && p != moving.trip.back();
  EXPECT_GT(between, 10);
  EXPECT_EQ(still.won, moving.won);
  EXPECT_EQ(still.pops, moving.pops);
}

TEST_F(ReducedMotionPlayTest, TheSystemsWishRulesUntilThePlayerChooses) {
  ASSERT_FALSE(GameOptions::ReducedMotion());
  GameOptions::SetSystemReducedMotion(true);
  EXPECT_TRUE(GameOptions::ReducedMotion());
  StartLevel(1);
  ASSERT_TRUE(Play([&] { return Level().CountFigure() == 0; }));
  world.StepSeconds(0.5f);
  EXPECT_EQ(ParticlesAlive(), 0) << "the travel swirl stays off";
  // An explicit false must beat the system's true; treating false as "not chosen" would leave
  // motion reduced here.
  GameOptions::SetReducedMotion(false);
  EXPECT_FALSE(GameOptions::ReducedMotion()) << "the player's choice wins";
  // The system's wish is set through a static call, not on the fixture, so it is taken back before
  // the test ends.
  GameOptions::SetSystemReducedMotion(false);
}

}  // namespace
}  // namespace play_test
