// Levels fresh from the generator, played by the bot in the real game scene:
// what the checker proves, a finger can do at the level's own speed. The
// pictures include a tall one, whose top figures leave the least time to turn.
#include <map>
#include <string>
#include <vector>

#include "app/scenes/GameContent.h"
#include "game/LevelGen.h"
#include "game/ScreenWin.h"
#include "platform/Assets.h"
#include "play/PlayFixture.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace play_test {
namespace {

const char* const kGeneratedPictures[] = {
    "name Tower\ncolour r E23B4E\ncolour b 3D7BFF\ncolour y FFD23F\n"
    "..rr....\n.rrrr...\n.bbbb...\n.bbbb...\nyyyyyy..\nyyyyyy..\n.rrrr...\n.rrrr...\n"
    "bbbbbbbb\nbbbbbbbb\n..yyyy..\n..yyyy..\nrrrrrrrr\nrrrrrrrr\nbbbbbbbb\nbbbbbbbb\n",
    "name Mug\ncolour w F2F4F8\ncolour p FF8FB8\n.wwwww..\n.wppwwww\n.wwwww.w\n.wwwwwww\n.wwwww..\n",
    "name Fish\ncolour o FF9500\ncolour k 3D4260\n....oo..\n.o.oooo.\n.ooookoo\n.o.oooo.\n",
};

class GeneratedLevels : public PlayFixture {
 protected:
  ~GeneratedLevels() override {
    engine::Assets::SetReader({});
    GameContent::Reset();
  }
};

TEST_F(GeneratedLevels, TheBotWinsEveryLevelTheGeneratorMakes) {
  // The list as shipped, its tutorial first, then the generated levels.
  std::map<std::string, std::string> files;
  std::string list = R"({"_minRandom": 1, "_levelsData": ["hand_ice_cream.json")";
  const GameContent& shipped = GameContent::Get();
  ASSERT_TRUE(shipped.levelsLoaded && shipped.playLoaded);
  int count = 0;
  std::vector<std::string> names;
  for (const char* text : kGeneratedPictures) {
    std::string error;
    const auto picture = ParsePicture(text, &error);
    ASSERT_TRUE(picture) << error;
    const LevelGenResult made = MakeLevel(*picture, 11, shipped.figures, shipped.play);
    ASSERT_TRUE(made.Made()) << picture->_name << ": " << made._error;
    const std::string name = "generated_" + std::to_string(++count) + ".json";
    files[name] = made._json;
    names.push_back(picture->_name);
    list += ", \"" + name + "\"";
  }
  files["levels.json"] = list + "]}";
  engine::Assets::SetReader([files](const std::string& path) -> std::optional<std::string> {
    if (auto it = files.find(path.substr(path.rfind('/') + 1)); it != files.end()) return it->second;
    return engine::Assets::ReadFile(path);
  });
  GameContent::Reset();
  ASSERT_EQ(GameContent::Get().levels.LevelsData().size(), static_cast<size_t>(count + 1));

  // From the first generated level on, as a player goes: the win screen's
  // button leads to the next.
  StartLevel(1);
  for (int level = 1; level <= count; ++level) {
    const std::string& name = names[static_cast<size_t>(level - 1)];
    SCOPED_TRACE(name);
    ASSERT_TRUE(Play(
        [&] {
          return GameManager::Instance().CurrentStateGame() == StateGameEnum::Game && KelvanoGame::IsAwake() &&
                 !Game().IsEndGame() && Game().LevelController() && Level().LevelData()._name == name;
        },
        60 * 30))
        << "the level never started";
    ASSERT_TRUE(Play([&] { return Game().IsEndGame(); }, 60 * 240)) << "the level never ended";
    ASSERT_TRUE(Play([] { return ShownScreen<ScreenWin>() != nullptr; }, 60 * 10)) << "a copy missed its ghost";
    // The win screen names the toy; these have no text of their own, so in the level's own words.
    ScreenWin* win = ShownScreen<ScreenWin>();
    ASSERT_TRUE(win->_levelNameText);
    EXPECT_EQ(win->_levelNameText->text(), name);
  }
}

}  // namespace
}  // namespace play_test
