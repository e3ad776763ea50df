// Small things a player sees at once, laid out with the real fonts: a long
// level title keeps clear of the coin pill, words on the yellow read, the
// map's unearned stars read on its sky and no path runs over them, and the
// landscape shop keeps its price clear of its tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/Scenes.h"
#include "core/SceneNames.h"
#include "doubles/ScopedFakeServices.h"
#include "game/GhostLook.h"
#include "game/ScreenGame.h"
#include "game/ScreenLevelMap.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/LevelProgress.h"
#include "shop/ScreenShopSkin.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "ui/GUIScreen.h"
#include "ui/LevelMapNode.h"
#include "ui/ScreenTop.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {

// Pixels, y down, as a text layout is.
struct Area {
  float left = 0, top = 0, right = 0, bottom = 0;
  // The larger of the horizontal and vertical gaps, not the straight-line distance: boxes 3 apart
  // across and 4 apart down give 4, not 5. Boxes that touch or overlap give 0.
  float GapTo(const Area& o) const {
    const float dx = std::max({0.0f, o.left - right, left - o.right});
    const float dy = std::max({0.0f, o.top - bottom, top - o.bottom});
    return std::max(dx, dy);
  }
  bool Overlaps(const Area& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Turns the y-up screen rectangle into y-down pixels, so its upper edge becomes top. On a screen
// 1280 high, y from 100 to 160 becomes top 1120, bottom 1180.
Area AreaOf(engine::GameObject& o, glm::vec2 screen) {
  const engine::UiRect r = engine::RectTransform::Of(o).GetScreenRect(screen);
  return {r.min.x, screen.y - r.max().y, r.max().x, screen.y - r.min.y};
}

// The words' own box: what a reader sees of a label.
Area WordsOf(const engine::Text& label, glm::vec2 screen, engine::ITextMeasurer& measurer) {
  // Starts inside out so that the first line with words sets all four sides. A label with no such
  // line returns the box as it is, and GapTo then reads about 1e9, so check that there are words
  // before trusting a gap.
  Area a{1e9f, 1e9f, -1e9f, -1e9f};
  if (const engine::TextLayout* layout = label.Layout(screen, measurer))
    for (const engine::TextLine& line : layout->lines) {
      // A line without fragments draws nothing, and its position must not stretch the box.
      if (line.fragmentCount == 0) continue;
      a.left = std::min(a.left, line.x);
      a.top = std::min(a.top, line.y);
      a.right = std::max(a.right, line.x + line.width);
      a.bottom = std::max(a.bottom, line.y + line.height);
    }
  return a;
}

// The first screen of the type, hidden ones included, since the tests look a screen up before
// showing it. Null when there is none.
template <class T>
T* Screen(testing_support::TestWorld& world) {
  auto all = world.engine().FindObjectsOfType<T>(true);
  return all.empty() ? nullptr : all.front();
}

// Searches inactive objects too and returns the first match, so a name used twice under the root
// yields only one of them.
engine::GameObject* Named(engine::GameObject& root, const std::string& name) {
  for (engine::RectTransform* r : root.GetComponentsInChildren<engine::RectTransform>(true))
    if (r->gameObject().name == name) return &r->gameObject();
  return nullptr;
}

class SmallLooksTest : public ::testing::Test {
 protected:
  // Brings up the game scene on a fresh profile. The data path comes before Reload, and the
  // backend is in place before the scene loads, so that labels can be measured with its fonts. To
  // call it twice in one test, first reset world_ and then backend_, because the new backend
  // replaces the old one before the new world is made.
  void Start(glm::vec2 screen, const char* lang = "EN", int lastLevel = 0) {
    screen_ = screen;
    engine::SdlBackendOptions options;
    options.offscreen = true;
    options.offscreenSize = glm::ivec2(screen);
    backend_ = std::make_unique<engine::SdlBackend>(options);
    world_ = std::make_unique<testing_support::TestWorld>(1.0f / 60.0f, screen);
    engine::Application::SetSystemLanguage(engine::ParseSystemLanguage(lang));
    data_ = std::make_unique<testing_support::TempDir>();  // a fresh profile for each run
    engine::Application::SetPersistentDataPath(data_->path());
    engine::PlayerPrefs::Reload();
    world_->engine().SetBackend(backend_.get());
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(kGameScene);
    world_->Step(5);
    // Each call moves the profile on by one level, so 10 calls lead to "Level 11". The steps after
    // it give the interface time to follow.
    for (int i = 0; i < lastLevel; ++i) DataManager::Instance().LevelUp();
    world_->Step(2);
  }

  // The order matters on teardown: members go in reverse, so the world is destroyed before the
  // backend it holds a pointer to, and the data folder goes last.
  std::unique_ptr<testing_support::TempDir> data_;
  engine::ScopedFakeServices fakes_;
  std::unique_ptr<engine::SdlBackend> backend_;
  std::unique_ptr<testing_support::TestWorld> world_;
  glm::vec2 screen_{0, 0};
};

TEST_F(SmallLooksTest, ALongLevelTitleKeepsClearOfTheCoinPillInEveryLanguage) {
  for (const char* lang : {"EN", "RU", "CN", "JP", "DE", "PT"}) {
    SCOPED_TRACE(lang);
    Start({720, 1280}, lang, 10);  // "Level 11": two digits, the widest title a player meets early
    ScreenGame* game = Screen<ScreenGame>(*world_);
    ScreenTop* top = Screen<ScreenTop>(*world_);
    ASSERT_TRUE(game && top);
    game->Show();
    top->Show();
    world_->Step(3);
    engine::Text* title = game->_levelText.get();
    ASSERT_NE(title, nullptr);
    // Makes sure the two-digit title is really there before it is measured. An empty or shorter
    // one would keep clear of the pill without proving anything.
    ASSERT_NE(title->text().find("11"), std::string::npos) << title->text();
    engine::GameObject* pill = Named(top->gameObject(), "MoneyPanel");
    ASSERT_NE(pill, nullptr);
    // Measured from the words and not from the label's rectangle, which may be wider than what is
    // drawn.
    const float gap = WordsOf(*title, screen_, backend_->Text()).GapTo(AreaOf(*pill, screen_));
    EXPECT_GE(gap, 12.0f) << "\"" << title->text() << "\" comes within " << gap << " px of the coin pill";
    // The world goes first because it still points to the backend. Both must be gone before the
    // next language calls Start.
    world_.reset();
    backend_.reset();
  }
}

TEST_F(SmallLooksTest, WordsAndIconsOnTheYellowReadAtFourAndAHalfToOne) {
  Start({720, 1280});
  int looked = 0;
  for (GUIScreen* gui : world_->engine().FindObjectsOfType<GUIScreen>(true))
    for (engine::Image* surface : gui->gameObject().GetComponentsInChildren<engine::Image>(true)) {
      // Only plain surfaces in exactly the palette's yellow count. An image with a sprite is a
      // picture, not a background.
      if (!surface->sprite.empty() || surface->color != ui::palette::kSun) continue;
      // Only direct children are judged. One with a Text is judged by the text's colour, otherwise
      // one with a sprite by its tint, not by the sprite's own pixels. Anything else is passed
      // over.
      for (const auto& child : surface->gameObject().Children()) {
        engine::Color ink;
        if (auto* text = child->GetComponent<engine::Text>())
          ink = text->color;
        else if (auto* icon = child->GetComponent<engine::Image>(); icon && !icon->sprite.empty())
          ink = icon->color;
        else
          continue;
        ++looked;
        EXPECT_GE(ContrastRatio(ink, surface->color), 4.5f)
            << gui->gameObject().name << "/" << surface->gameObject().name << "/" << child->name << ": "
            << ContrastRatio(ink, surface->color) << ":1";
      }
    }
  // Guards against a palette or layout change that leaves the loops with nothing to compare.
  EXPECT_GE(looked, 4) << "the skip button, the offers' timers, the shop and rotate buttons";
}

TEST_F(SmallLooksTest, TheMapsUnearnedStarsReadOnItsSkyAndNoPathRunsOverThem) {
  Start({720, 1280}, "EN", 8);
  // Levels 0 to 7 get 1, 2, 3, 1, 2, 3, 1, 2 stars, so the map has both earned and unearned ones
  // to show.
  for (int level = 0; level < 8; ++level) LevelProgress::RecordWin(level, 1 + level % 3);
  ScreenLevelMap* map = Screen<ScreenLevelMap>(*world_);
  ASSERT_NE(map, nullptr);
  map->Show();
  world_->StepSeconds(1);
  const engine::Color sky = ui::palette::kSky;
  // The star's colour is first laid over the sky, because contrast has to be taken from the colour
  // that ends up on screen. The limit is 3, lower than the 4.5 for words, as a star is a shape and
  // not text.
  EXPECT_GE(ContrastRatio(Over(map->_starOffColor, sky), sky), 3.0f) << "an unearned star on the sky";

  std::vector<Area> stars, dots;
  for (LevelMapNode* node : map->gameObject().GetComponentsInChildren<LevelMapNode>(false))
    for (const auto& child : node->gameObject().Children()) {
      if (!child->activeSelf()) continue;
      // rfind with position 0 tests for a prefix: "Star2" matches, "BigStar" does not.
      if (child->name.rfind("Star", 0) == 0) stars.push_back(AreaOf(*child, screen_));
      if (child->name.rfind("PathDot", 0) == 0) dots.push_back(AreaOf(*child, screen_));
    }
  // With either list empty the loops below would compare nothing and pass.
  ASSERT_GE(stars.size(), 6u);
  ASSERT_GE(dots.size(), 6u);
  // Every dot is held against every star, not just those of its own node, since a path can run
  // past a neighbour's stars.
  for (const Area& dot : dots)
    for (const Area& star : stars)
      EXPECT_FALSE(dot.Overlaps(star)) << "a path dot at (" << dot.left << ", " << dot.top << ") over a star at ("
                                       << star.left << ", " << star.top << ")";
}

TEST_F(SmallLooksTest, TheLandscapeShopKeepsItsPriceClearOfItsTiles) {
  Start({900, 500});
  world_->Step(5);  // the banner's room, taken from the bottom
  ScreenShopSkin* shop = Screen<ScreenShopSkin>(*world_);
  ASSERT_NE(shop, nullptr);
  shop->Show();
  world_->StepSeconds(0.5f);
  engine::GameObject* unlock = Named(shop->gameObject(), "UnlockText");
  engine::GameObject* grid = Named(shop->gameObject(), "Grid");
  ASSERT_TRUE(unlock && grid);
  const Area words = WordsOf(*unlock->GetComponent<engine::Text>(), screen_, backend_->Text());
  // The words are compared with each tile's whole rectangle, so the 6 px are kept from the tile's
  // edge, not from the picture in it.
  for (const auto& tile : grid->Children()) {
    const float gap = words.GapTo(AreaOf(*tile, screen_));
    EXPECT_GE(gap, 6.0f) << "\"Unlock\" comes within " << gap << " px of " << tile->name;
  }
}

}  // namespace
}  // namespace kelvano
