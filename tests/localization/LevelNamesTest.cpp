// The names players read for levels: the table's text in their language, or
// the level's own name for a level that has no text, without a missing-key line.
#include <gtest/gtest.h>

#include "game/LevelNames.h"
#include "platform/Application.h"
#include "support/TestWorld.h"

using namespace kelvano;

namespace {

TEST(LevelNames, TheTablesTextInThePlayersLanguageElseTheLevelsOwnName) {
  struct Case {
    engine::SystemLanguage language;
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {engine::SystemLanguage::German, "Heart", "Herz"},
      {engine::SystemLanguage::Russian, "Fir tree", "Ёлка"},
      {engine::SystemLanguage::Japanese, "Heart", "ハート"},
      {engine::SystemLanguage::German, "A toy with no text", "A toy with no text"},
      {engine::SystemLanguage::German, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld world;
    engine::Application::SetSystemLanguage(c.language);
    world.LoadScene("names", [](engine::Scene&) {});
    LevelData level;
    level._name = c.name;
    EXPECT_EQ(LevelDisplayName(level), c.shown);
    EXPECT_TRUE(world.log().Lines().empty()) << world.log().Lines().front().text;
  }
  EXPECT_EQ(LevelNameKey("Fir tree"), "level_name_fir_tree");
}

}  // namespace
