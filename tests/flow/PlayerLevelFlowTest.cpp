// Levels players draw, through the real game scene: the editor painted by a
// finger, Make and the level won by the bot, the faults marked on the grid,
// a code typed in, and My levels renamed, shared and deleted by touch.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "doubles/ScopedFakeServices.h"
#include "game/KelvanoGame.h"
#include "game/PlayerLevelCode.h"
#include "game/PlayerLevels.h"
#include "game/ScreenFail.h"
#include "game/ScreenLevelEditor.h"
#include "game/ScreenLevelMap.h"
#include "game/ScreenMenu.h"
#include "game/ScreenMyLevels.h"
#include "game/ScreenWin.h"
#include "game/OffListLevel.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/LevelProgress.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"
#include "ui/CustomToast.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/ScreenTextEntry.h"

using namespace kelvano;

namespace {

// The rect is resolved against the current screen size, so the point fits the screen as it is now.
// A rect with min (100, 40) and size (60, 20) gives (130, 50).
glm::vec2 MiddleOf(engine::GameObject& o) {
  const glm::vec2 size = engine::Engine::Current()->ScreenSize();
  engine::UiRect r = engine::RectTransform::Of(o).GetScreenRect(size);
  return r.min + r.size * 0.5f;
}
glm::vec2 MiddleOf(const engine::Ref<engine::Button>& b) { return MiddleOf(b->gameObject()); }

// Waits poll this while scenes are still coming up, so both singletons are asked IsAwake before
// Instance() is touched; the && order matters. A level that has reached its end does not count as
// playing, even if the state is still Game.
bool PlayingNow() {
  return GameManager::IsAwake() && KelvanoGame::IsAwake() &&
         GameManager::Instance().CurrentStateGame() == StateGameEnum::Game && !KelvanoGame::Instance().IsEndGame();
}

// The heart as painted: '1' red, '6' violet (palette order), '.' left empty.
const std::vector<std::string> kPaintedHeart = {
    ".11..11.",  //
    "11111111",  //
    "11166111",  //
    ".111111.",  //
    "..1111..",  //
    "...11...",
};

// Every test gets a fresh fixture that has already reached the menu, with level 3, 40 money and
// ads off. Tests act through touch and keys, then read the screens' own fields and the saved data
// to check the result.
class DrawFlow : public ::testing::Test {
 protected:
  DrawFlow() {
    world.emplace();
    // Set before any scene loads, so that what the game writes goes to this test's temporary
    // directory and one test's levels are not found by the next.
    engine::Application::SetPersistentDataPath(dir.path());
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    bot = std::make_unique<PlayerBot>(world->input());
    // The UI and the scene table have to be in place before LoadScene asks for the game scene by
    // name.
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(kGameScene);
    world->Step(2);
    fakes.Ads().CompleteInitialize();
    world->Step();
    // A player some levels in: no tutorial, the menu first.
    DataManager::Instance().SetIdLevel(3);
    // The tests compare against these starting values later: LastLevel must still be 3 and Money
    // still 40 after a drawn level. Change them here and those expectations change too.
    DataManager::Instance().SetMoney(40);
    DataManager::Instance().DisableAds();
    GameManager::Instance().NeedSkipMenu = false;
    GameManager::Instance().LoadMenu();
    // The menu can already be shown under the loading cover, so both conditions are needed before
    // a tap can land. It is an EXPECT because gtest's ASSERT macros return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 600));
    world->StepSeconds(0.5f);
  }

  // Walks menu, map, editor, as a player would, and returns the shown editor. The checks are
  // EXPECT because ASSERT needs a function returning void. Call it with the menu showing, as the
  // constructor leaves it.
  ScreenLevelEditor& OpenEditorByTouch() {
    ScreenMenu* menu = ShownScreen<ScreenMenu>();
    EXPECT_NE(menu, nullptr);
    world->Tap(MiddleOf(menu->_mapButton));
    world->StepSeconds(0.4f);
    ScreenLevelMap* map = ShownScreen<ScreenLevelMap>();
    EXPECT_NE(map, nullptr);
    world->Tap(MiddleOf(map->_drawButton));
    world->StepSeconds(0.4f);
    ScreenLevelEditor* editor = ShownScreen<ScreenLevelEditor>();
    EXPECT_NE(editor, nullptr) << "the map's Draw button opens the editor";
    EXPECT_EQ(ShownScreen<ScreenLevelMap>(), nullptr);
    return *editor;
  }

  // The index is the colour number used in the painted rows, 1 to 9; index 0 is the eraser.
  void TapSwatch(ScreenLevelEditor& editor, int colour) {
    world->Tap(MiddleOf(editor._swatches[static_cast<std::size_t>(colour)]));
    world->Step();
  }

  // One stroke of the finger from cell to cell, a frame at each.
  void Stroke(ScreenLevelEditor& editor, int row, int fromColumn, int toColumn) {
    world->PointerDown(editor.CellCentre(row, fromColumn));
    world->Step();
    // The loop ends one step past toColumn, so the last cell is included in either direction. From
    // 3 to 1 the step is -1: press at 3, move to 2 and 1, stop at 0. With equal columns there is
    // no move and the stroke is a plain tap.
    const int step = toColumn >= fromColumn ? 1 : -1;
    for (int c = fromColumn + step; c != toColumn + step; c += step) {
      world->PointerMove(editor.CellCentre(row, c));
      world->Step();
    }
    world->PointerUp();
    world->Step();
  }

  // Paints `rows` as the lowest rows of the grid: a stroke along every run of
  // each colour, the colour chosen on the palette first.
  void Paint(ScreenLevelEditor& editor, const std::vector<std::string>& rows) {
    // Rows are aligned to the floor: three strings fill kDrawRows - 3 to kDrawRows - 1, so a short
    // picture stands on the ground.
    const int top = kDrawRows - static_cast<int>(rows.size());
    // One pass per colour keeps swatch taps to one for each colour used. A '.' matches no digit
    // and its cell is left alone.
    for (char colour = '1'; colour <= '9'; ++colour) {
      bool chosen = false;
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
          // Only the first cell of a run starts a stroke. In "11166111" colour 1 gives strokes 0
          // to 2 and 5 to 7, and colour 6 gives 3 to 4. Starting again inside a run would press a
          // cell that already has the chosen colour, and that erases.
          if (rows[r][c] != colour || (c > 0 && rows[r][c - 1] == colour)) continue;
          // The swatch is tapped only once a cell of this colour is found, so colours missing from
          // the picture are not selected. After Paint the highest colour used stays chosen, and
          // later strokes in the tests rely on that.
          if (!chosen) TapSwatch(editor, colour - '0');
          chosen = true;
          std::size_t end = c;
          while (end + 1 < rows[r].size() && rows[r][end + 1] == colour) ++end;
          Stroke(editor, top + static_cast<int>(r), static_cast<int>(c), static_cast<int>(end));
        }
    }
  }

  // Builds the same picture as Paint without the UI, with the same floor alignment, so the two can
  // be compared cell by cell. The digit's value is the colour: '6' is stored as 6.
  static Drawing Expected(const std::vector<std::string>& rows) {
    Drawing d;
    const int top = kDrawRows - static_cast<int>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        d._cells[top + r][c] = rows[r][c] == '.' ? 0 : static_cast<std::uint8_t>(rows[r][c] - '0');
    return d;
  }

  // Lets the bot play until the condition holds, within a limit of 60 * 120 = 7200 frames, so a
  // level that is never finished fails the test instead of hanging it.
  bool Bot(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    return testing_support::PlayUntil(*world, *bot, done, maxFrames);
  }

  // Members are destroyed in reverse order: the bot, which was built on the world's input, goes
  // first, then the world, then the directory, and the fake services last. Keep this order when
  // adding members.
  engine::ScopedFakeServices fakes;
  testing_support::TempDir dir;
  std::optional<testing_support::TestWorld> world;
  std::unique_ptr<PlayerBot> bot;
};

TEST_F(DrawFlow, AHeartPaintedByTouchIsMadePlayedAndWonWithoutMovingTheCounter) {
  ScreenLevelEditor& editor = OpenEditorByTouch();
  Paint(editor, kPaintedHeart);
  EXPECT_EQ(editor.CurrentDrawing()._cells, Expected(kPaintedHeart)._cells);

  std::vector<std::pair<std::string, int>> wins;
  // Connected before Make is tapped, so the win cannot be missed. The lambda writes to wins by
  // reference; wins is declared first and therefore outlives the connection.
  engine::Connection heard = OffListLevelWon().Connect([&wins](const OffListLevel& level, int stars) {
    wins.push_back({level.name, stars});
  });
  world->Tap(MiddleOf(editor._makeButton));
  ASSERT_TRUE(world->StepUntil(PlayingNow, 600)) << "Make plays the level at once";
  const OffListLevel* special = OffListLevelInPlay();
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->kind, OffListKind::Player);
  EXPECT_EQ(special->name, "My toy 1");
  // The heart's rows hold 4 + 8 + 8 + 6 + 4 + 2 = 32 painted cells, and each must come out as one
  // bubble whatever figures they are grouped into.
  int bubbles = 0;
  for (const auto& f : KelvanoGame::Instance().LevelController()->LevelData().LevelModel()._baseFigures)
    bubbles += f.BubbleCount();
  EXPECT_EQ(bubbles, 32) << "the level is the drawing, not the counter's";

  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenWin>() != nullptr; }));
  world->Step();
  ScreenWin* win = ShownScreen<ScreenWin>();
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->Special());
  EXPECT_EQ(win->Reward(), 0);
  EXPECT_EQ(win->_titleText->text(), "My toy 1") << "the win screen names the drawn level, not a number";
  EXPECT_FALSE(win->_rewardTransform->activeSelf());
  EXPECT_EQ(win->_nextLevelText->text(), "Menu");
  // Comparing the whole list also proves that the win was announced exactly once.
  EXPECT_EQ(wins, (std::vector<std::pair<std::string, int>>{{"My toy 1", 3}}));
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3) << "a drawn level never moves the counter";
  // The three stars just won must not be credited to level 3, the numbered level the player is on.
  EXPECT_EQ(LevelProgress::BestStars(3), 0);

  // The bot carries on from the win screen to the menu. Only then is the off-list level expected
  // to be cleared.
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenMenu>() != nullptr && !ShownScreen<ScreenFakeLoading>(); }));
  EXPECT_EQ(OffListLevelInPlay(), nullptr);
  EXPECT_EQ(DataManager::Instance().Money(), 40) << "and pays no numbered reward";
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3);
  const auto& kept = PlayerLevels::Current().Levels();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]._name, "My toy 1");
  // The list keeps a code, not a grid, so decoding it checks the whole round trip from painted
  // cells to stored text and back.
  EXPECT_EQ(DecodeLevelCode(kept[0]._code)->_cells, Expected(kPaintedHeart)._cells);
}

TEST_F(DrawFlow, TapsAndStrokesEraseAndTheEraserAndClearTakeCellsOff) {
  ScreenLevelEditor& editor = OpenEditorByTouch();
  Paint(editor, {"1111"});
  // A stroke that starts on a cell of the chosen colour erases along its way.
  Stroke(editor, kDrawRows - 1, 1, 2);
  // Colour 1 is still chosen after Paint, so the stroke pressed on a painted 1 at column 1 and
  // erased columns 1 and 2, leaving 0 and 3.
  EXPECT_EQ(editor.CurrentDrawing()._cells, Expected({"1..1"})._cells);
  TapSwatch(editor, 0);
  world->Tap(editor.CellCentre(kDrawRows - 1, 3));
  EXPECT_EQ(editor.CurrentDrawing()._cells, Expected({"1..."})._cells);
  TapSwatch(editor, 3);
  world->Tap(editor.CellCentre(kDrawRows - 1, 0));  // another colour paints over
  EXPECT_EQ(editor.CurrentDrawing()._cells, Expected({"3..."})._cells);
  world->Tap(MiddleOf(editor._clearButton));
  EXPECT_TRUE(editor.CurrentDrawing().Empty());
  world->Tap(MiddleOf(editor._makeButton));
  world->Step(3);
  EXPECT_EQ(editor.Status(), "Draw something first");
  EXPECT_EQ(OffListLevelInPlay(), nullptr);
}

TEST_F(DrawFlow, MakeMarksTheCellsAtFaultSaysWhyInOneLineAndAnEditTakesTheMarksAway) {
  ScreenLevelEditor& editor = OpenEditorByTouch();
  // A bar of four on the floor and two cells floating two rows over it.
  Paint(editor, {"..22....", "........", "11111111"});
  world->Tap(MiddleOf(editor._makeButton));
  world->Step(3);
  EXPECT_NE(ShownScreen<ScreenLevelEditor>(), nullptr) << "a refused drawing stays in the editor";
  EXPECT_EQ(OffListLevelInPlay(), nullptr);
  EXPECT_EQ(editor.Status(), "The marked cells float: give them something to stand on");
  EXPECT_EQ(editor._statusText->text(), editor.Status());
  // Pairs are row, then column. The first of three painted rows lies at kDrawRows - 3. The vector
  // comparison depends on order, so the cells must be listed row by row, left to right.
  const std::vector<std::pair<int, int>> floating = {{kDrawRows - 3, 2}, {kDrawRows - 3, 3}};
  EXPECT_EQ(editor.Marked(), floating);
  // Every cell is checked, not just the two at fault, so a stray mark fails as well. The marks are
  // one flat array, indexed row * kDrawColumns + column.
  for (int r = 0; r < kDrawRows; ++r)
    for (int c = 0; c < kDrawColumns; ++c) {
      const bool marked = std::find(floating.begin(), floating.end(), std::make_pair(r, c)) != floating.end();
      EXPECT_EQ(editor._marks[static_cast<std::size_t>(r * kDrawColumns + c)]->activeSelf(), marked) << r << "," << c;
    }
  EXPECT_TRUE(PlayerLevels::Current().Levels().empty()) << "nothing is kept of a level that was not made";

  // Ground them: a stalk under them, and Make plays.
  TapSwatch(editor, 2);
  // Filling columns 2 and 3 of the empty middle row joins the floating pair to the bar. The edit
  // alone must clear the marks and the message, before Make is tapped again.
  Stroke(editor, kDrawRows - 2, 2, 3);
  EXPECT_TRUE(editor.Marked().empty());
  EXPECT_FALSE(editor._marks[static_cast<std::size_t>((kDrawRows - 3) * kDrawColumns + 2)]->activeSelf());
  EXPECT_EQ(editor.Status(), "Paint with your finger, then tap Make");
  world->Tap(MiddleOf(editor._makeButton));
  EXPECT_TRUE(world->StepUntil(PlayingNow, 600));
}

TEST_F(DrawFlow, ACodeTypedIntoTheEntryLoadsItsDrawingAndABadOneChangesNothing) {
  ScreenLevelEditor& editor = OpenEditorByTouch();
  Paint(editor, {"44"});
  const Drawing before = editor.CurrentDrawing();
  Drawing shared;
  shared._name = "Shared heart";
  shared._cells = Expected(kPaintedHeart)._cells;
  const std::string code = EncodeLevelCode(shared);

  // The two cases must give different messages: text that is no code at all, and a real code with
  // its last character missing.
  const std::pair<std::string, std::string> bad[] = {
      {"hello there", "This is not a level code"},
      {code.substr(0, code.size() - 1), "This code is mistyped or cut short"},
  };
  for (const auto& [typed, line] : bad) {
    world->Tap(MiddleOf(editor._codeButton));
    world->Step(2);
    ScreenTextEntry* entry = ShownScreen<ScreenTextEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(engine::Input::TextInputActive()) << "the device is asked for typed text";
    // The text is given a frame of its own before Enter is pressed, so the entry has taken it in
    // when it is confirmed.
    world->input().Type(typed);
    world->Step();
    world->PressKey(engine::Key::Enter);
    world->StepSeconds(0.5f);
    EXPECT_EQ(ShownScreen<ScreenTextEntry>(), nullptr);
    EXPECT_FALSE(engine::Input::TextInputActive());
    EXPECT_EQ(editor.Status(), line);
    EXPECT_EQ(editor.CurrentDrawing(), before);
  }
  EXPECT_TRUE(PlayerLevels::Current().Levels().empty());

  // A pasted link, typed over a mistake taken back with Backspace, and OK by touch.
  world->Tap(MiddleOf(editor._codeButton));
  world->Step(2);
  ScreenTextEntry* entry = ShownScreen<ScreenTextEntry>();
  ASSERT_NE(entry, nullptr);
  // The newline arrives here as typed text, not as the Enter key, so it must neither appear in the
  // entry nor confirm it. Two characters remain, which is why two Backspace presses follow.
  world->input().Type("xy\n\x01");
  world->Step();
  EXPECT_EQ(entry->Text(), "xy") << "control characters never reach the text";
  world->PressKey(engine::Key::Backspace);
  world->Step();
  world->PressKey(engine::Key::Backspace);
  world->Step();
  // The code is picked out of the link after "level=", the same query that My levels hands to the
  // share service.
  world->input().Type("https://kelvano.example/?level=" + code);
  world->Step();
  world->Tap(MiddleOf(entry->_okButton));
  world->StepSeconds(0.5f);
  EXPECT_EQ(editor.Status(), "Code read: tap Make to play it");
  EXPECT_EQ(editor.CurrentDrawing(), shared);
  world->Tap(MiddleOf(editor._makeButton));
  ASSERT_TRUE(world->StepUntil(PlayingNow, 600));
  EXPECT_EQ(OffListLevelInPlay()->name, "Shared heart");
  // A drawn level's id is its code, so a level loaded from a code can be recognised by comparing
  // the two.
  EXPECT_EQ(OffListLevelInPlay()->id, code);
}

// Stands in for the device's share sheet: it joins the three arguments with '|' so one string
// comparison covers them all, and reports the result as copied.
class RecordingShare final : public engine::IShareService {
 public:
  engine::ShareResult Share(const std::string& title, const std::string& text, const std::string& query) override {
    shared.push_back(title + "|" + text + "|" + query);
    return engine::ShareResult::Copied;
  }
  std::vector<std::string> shared;
};

TEST_F(DrawFlow, MyLevelsRenamesByKeyboardSharesDeletesAfterAskingAndPlays) {
  PlayerLevels& levels = PlayerLevels::Current();
  Drawing d;
  d._cells = Expected({"1111"})._cells;
  d._name = "Bar";
  // Both levels are stored before My levels opens. They are added through the same Current() list
  // that the later checks read.
  ASSERT_EQ(levels.Add(EncodeLevelCode(d), "Bar"), PlayerLevels::AddResult::Added);
  d._cells = Expected({"22", "22"})._cells;
  d._name = "Box";
  ASSERT_EQ(levels.Add(EncodeLevelCode(d), "Box"), PlayerLevels::AddResult::Added);

  ScreenLevelEditor& editor = OpenEditorByTouch();
  world->Tap(MiddleOf(editor._myLevelsButton));
  world->StepSeconds(0.4f);
  ScreenMyLevels* mine = ShownScreen<ScreenMyLevels>();
  ASSERT_NE(mine, nullptr);
  // Newest first: Box was added second and takes row 0. Rows beyond the stored levels are hidden,
  // so row 2 is inactive.
  EXPECT_EQ(mine->_rows[0]._nameText->text(), "Box");
  EXPECT_EQ(mine->_rows[1]._nameText->text(), "Bar");
  EXPECT_FALSE(mine->_rows[2]._root->activeSelf());

  world->Tap(MiddleOf(mine->_rows[1]._renameButton));
  world->Step(2);
  ScreenTextEntry* entry = ShownScreen<ScreenTextEntry>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Text(), "Bar");
  for (int i = 0; i < 3; ++i) {
    world->PressKey(engine::Key::Backspace);
    world->Step();
  }
  world->input().Type("Long bar of the kitchen table, red");
  world->Step();
  EXPECT_EQ(entry->Text(), "Long bar of the kitchen ") << "the entry stops at the name's bound";
  world->Tap(MiddleOf(entry->_okButton));
  world->StepSeconds(0.5f);
  // The entry stopped at 24 characters, the last of them a space. Confirming drops that space, so
  // the stored name has 23.
  EXPECT_EQ(mine->_rows[1]._nameText->text(), "Long bar of the kitchen");
  // A second PlayerLevels built on the same path reads the file afresh, so this cannot pass on
  // memory alone. Index 1 also shows that a rename keeps the level's place.
  EXPECT_EQ(PlayerLevels(levels.Path()).Levels()[1]._name, "Long bar of the kitchen") << "kept on disk";

  RecordingShare share;
  engine::Services::SetShare(&share);
  world->Tap(MiddleOf(mine->_rows[0]._shareButton));
  world->Step();
  // The share object lives on this test's stack, so the service pointer is cleared before the
  // ASSERT below, which could return early and leave it dangling.
  engine::Services::SetShare(nullptr);
  ASSERT_EQ(share.shared.size(), 1u);
  EXPECT_EQ(share.shared[0], "Box|" + levels.Levels()[0]._code + "|level=" + levels.Levels()[0]._code);

  world->Tap(MiddleOf(mine->_rows[0]._deleteButton));
  world->Step();
  EXPECT_EQ(levels.Levels().size(), 2u) << "the first tap only asks";
  EXPECT_EQ(mine->_rows[0]._deleteText->text(), "Sure?");
  // The same button confirms: the first tap turned its label to "Sure?", and this one deletes.
  world->Tap(MiddleOf(mine->_rows[0]._deleteButton));
  world->Step();
  ASSERT_EQ(levels.Levels().size(), 1u);
  // The remaining level moves up into row 0 and row 1 is hidden, so the rows are refilled without
  // the screen being reopened.
  EXPECT_EQ(mine->_rows[0]._nameText->text(), "Long bar of the kitchen");
  EXPECT_FALSE(mine->_rows[1]._root->activeSelf());

  world->Tap(MiddleOf(mine->_rows[0]._playButton));
  ASSERT_TRUE(world->StepUntil(PlayingNow, 600));
  EXPECT_EQ(OffListLevelInPlay()->name, "Long bar of the kitchen");
}

}  // namespace

namespace {

TEST_F(DrawFlow, AFailedDrawnLevelRestartsItselfAndCountsNoAttemptOfTheNumberedLevel) {
  ScreenLevelEditor& editor = OpenEditorByTouch();
  Paint(editor, kPaintedHeart);
  world->Tap(MiddleOf(editor._makeButton));
  ASSERT_TRUE(world->StepUntil(PlayingNow, 600));
  // Copied as a string, because the level in play is looked up again after the restart and the two
  // ids are then compared.
  const std::string id = OffListLevelInPlay()->id;
  // Chosen once the level is running and before the bot is let loose; this plan is what brings the
  // game to the fail screen.
  bot->SetPlan(PlayerBot::Plan::MissFirstCopy);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenFail>() != nullptr; }));
  world->Step();
  ScreenFail* fail = ShownScreen<ScreenFail>();
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->_titleText->text(), "My toy 1");
  world->StepSeconds(1.0f);
  world->Tap(MiddleOf(fail->_restartButton));
  ASSERT_TRUE(world->StepUntil(PlayingNow, 900)) << "a restart plays the drawn level again";
  ASSERT_NE(OffListLevelInPlay(), nullptr);
  EXPECT_EQ(OffListLevelInPlay()->id, id);
  // Level 3 is the player's current numbered level. Neither the failure nor the restart of the
  // drawn one may be counted against it.
  EXPECT_EQ(LevelProgress::Attempts(3), 0) << "the numbered level's stars are not at stake";
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3);
}

}  // namespace
