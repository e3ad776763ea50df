// Every text of both tables, in every language, drawn into the label that
// shows it, through the real SDL_ttf path offscreen: every character has a
// glyph in one of the game's fonts (no box), the words go where the label's
// rectangle is (no word cut in two, no line outside), and no ink lands outside
// that rectangle. The screens are those `--screens` draws, as a player sees
// them; labels that only show at some moment (the tutorial's, the toast's)
// are laid out in place in the game scene, and a replayed level's win screen
// is shown for its own words.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <pugixml.hpp>

#include "app/ScreenShots.h"
#include "app/scenes/Scenes.h"
#include "doubles/ScopedFakeServices.h"
#include "game/DailyPuzzle.h"
#include "game/ScreenLevelEditor.h"
#include "game/ScreenMyLevels.h"
#include "game/ScreenWin.h"
#include "game/OffListLevel.h"
#include "localization/LocalizationTable.h"
#include "localization/LocalizationTestSupport.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/GameOptions.h"
#include "profile/LevelProgress.h"
#include "support/TestWorld.h"
#include "ui/CustomToast.h"
#include "ui/GUIController.h"
#include "ui/ScreenTextEntry.h"

namespace kelvano {
namespace {

using localization_test::kTableCodes;

using engine::TextItem;

constexpr glm::ivec2 kScreen{720, 1280};
constexpr int kMargin = 48;     // room around a label for ink that strays
constexpr float kSlack = 1.0f;  // pixels: antialiasing may touch the edge

std::string Hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// Draws one label alone on a transparent surface and judges it.
class LabelJudge {
 public:
  LabelJudge() : fonts_(engine::sdl::FontCache::OpenGameFonts()) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreen.x + 2 * kMargin, kScreen.y + 2 * kMargin, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    drawer_ = std::make_unique<engine::sdl::TextDrawer>(renderer_, *fonts_);
  }
  ~LabelJudge() {
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool Ready() const { return fonts_->Available() && renderer_; }
  bool Provides(char32_t cp) { return fonts_->Provides(cp); }

  // What is wrong with the label as drawn (empty when nothing is), in words.
  std::string Judge(const TextItem& drawn) {
    std::ostringstream why;
    for (const engine::TextRun& run : drawn.runs)
      for (size_t i = 0; i < run.text.size();) {
        char32_t cp = 0;
        size_t len = engine::DecodeUtf8(run.text, i, cp);
        if (len == 0) {
          why << "bytes that are not UTF-8; ";
          break;
        }
        if (cp > ' ' && !fonts_->Provides(cp)) why << "no glyph for " << Hex(cp) << "; ";
        i += len;
      }
    if (!drawn.layout) return why.str() + "drawn without its label's layout";
    const engine::TextLayout& layout = *drawn.layout;
    const glm::vec4 r = drawn.rect;
    if (layout.brokeWord) why << "a word is cut in two; ";
    bool sides = false, ends = false;
    for (const engine::TextLine& line : layout.lines) {
      if (line.fragmentCount == 0) continue;
      sides = sides || line.x < r.x - kSlack || line.x + line.width > r.x + r.z + kSlack;
      ends = ends || line.y < r.y - kSlack || line.y + line.height > r.y + r.w + kSlack;
    }
    if (sides) why << "a line runs outside the label's sides; ";
    if (ends) why << "a line runs outside the label's top or bottom; ";
    const int stray = StrayInk(drawn);
    if (stray > 0) why << stray << " pixels of ink outside the label; ";
    return why.str();
  }

 private:
  // The label drawn white and opaque, moved by the margin so ink that strays
  // up or left still lands on the surface.
  int StrayInk(const TextItem& drawn) {
    TextItem item = drawn;
    item.opacity = 1;
    for (engine::TextRun& run : item.runs) run.color = {1, 1, 1, 1};
    auto moved = std::make_shared<engine::TextLayout>(*drawn.layout);
    for (engine::TextFragment& f : moved->fragments) {
      f.x += kMargin;
      f.y += kMargin;
    }
    item.layout = moved;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    drawer_->Draw(item, {1, 1});
    SDL_RenderFlush(renderer_);

    const float left = drawn.rect.x + kMargin - kSlack, top = drawn.rect.y + kMargin - kSlack;
    const float right = drawn.rect.x + drawn.rect.z + kMargin + kSlack;
    const float bottom = drawn.rect.y + drawn.rect.w + kMargin + kSlack;
    int stray = 0;
    for (int y = 0; y < surface_->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < surface_->w; ++x) {
        if ((row[x] >> 24) < 48) continue;
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        if (cx < left || cx > right || cy < top || cy > bottom) ++stray;
      }
    }
    return stray;
  }

  std::unique_ptr<engine::sdl::FontCache> fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::sdl::TextDrawer> drawer_;
};

std::string Shown(const TextItem& item) {
  std::string s;
  for (const engine::TextRun& r : item.runs) s += r.text;
  return s;
}

// What the frames showed, and what was wrong with it.
struct Findings {
  std::set<std::string> texts;
  std::vector<std::string> problems;

  void Look(LabelJudge& judge, const TextItem& item, const std::string& where) {
    const std::string text = Shown(item);
    if (text.find_first_not_of(" \n") == std::string::npos) return;
    texts.insert(text);
    const std::string why = judge.Judge(item);
    if (!why.empty()) problems.push_back(where + ": \"" + text + "\": " + why);
  }
};

// The real offscreen backend, except that a picture is judged, not written.
class JudgingBackend : public engine::IBackend {
 public:
  JudgingBackend(LabelJudge& judge, Findings& findings) : judge_(judge), findings_(findings), real_(Options()) {}

  glm::ivec2 ScreenSize() const override { return real_.ScreenSize(); }
  void Present(const engine::RenderList&) override {}
  bool SavePng(const engine::RenderList& list, const std::string& path, int, int) override {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const engine::UiItem& ui : list.ui)
      if (const TextItem* item = std::get_if<TextItem>(&ui)) findings_.Look(judge_, *item, name);
    return true;
  }
  engine::ITextMeasurer& Text() override { return real_.Text(); }
  double Now() const override { return real_.Now(); }
  void WaitUntil(double) override {}
  bool Offscreen() const override { return true; }
  void Poll(engine::InputSnapshot& out) override { real_.Poll(out); }

 private:
  static engine::SdlBackendOptions Options() {
    engine::SdlBackendOptions o;
    o.offscreen = true;
    o.offscreenSize = kScreen;
    return o;
  }
  LabelJudge& judge_;
  Findings& findings_;
  engine::SdlBackend real_;
};

// A table text as the label shows it: markup gone, "{0}" filled by the screen.
bool ShowsText(const std::set<std::string>& shown, const std::string& tableText) {
  const std::string plain = engine::StripMarkup(tableText);
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    size_t at = plain.find("{0}", from);
    parts.push_back(plain.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 3;
  }
  for (const std::string& s : shown) {
    if (parts.size() == 1) {
      // A label may show a text with another beside it (the policy's link).
      if (s.find(parts[0]) != std::string::npos) return true;
      continue;
    }
    size_t at = 0;
    bool ok = s.compare(0, parts.front().size(), parts.front()) == 0;
    at = parts.front().size();
    for (size_t i = 1; ok && i + 1 < parts.size(); ++i) {
      at = s.find(parts[i], at);
      ok = at != std::string::npos;
      if (ok) at += parts[i].size();
    }
    ok = ok && s.size() >= at + parts.back().size() &&
         s.compare(s.size() - parts.back().size(), parts.back().size(), parts.back()) == 0;
    if (ok) return true;
  }
  return false;
}

std::map<std::string, std::string> TableTexts(const std::string& asset, const std::string& code) {
  const std::string xml = engine::Assets::ReadText(asset).value_or("");
  LocalizationTable table;
  std::string language = code;
  table.Build(xml, kTableCodes, language, asset);
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  std::map<std::string, std::string> out;
  for (pugi::xml_node entry : doc.document_element().children())
    if (entry.type() == pugi::node_element) out[entry.name()] = table.GetLocalText(LocalizationTable::Key(entry.name()));
  return out;
}

// Keys whose texts the game shows on no label of its own: a system
// notification and names that no screen shows yet, and the level names, of
// which the screens drawn here show one at most. Their glyphs are checked.
bool ShownOnNoLabel(const std::string& key) {
  // The stand-in ads ("ad_...") draw their words in views of their own, over the game.
  return key.rfind("ObjectName_", 0) == 0 || key.rfind("ad_", 0) == 0 || key.rfind("level_name_", 0) == 0 ||
         key == "notification_come_back" ||
         key == "message_coming_soon";
}

// A language, and whether the player asked for larger text.
using FitCase = std::tuple<const char*, bool>;

class AllTextsFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  const char* Language() const { return std::get<0>(GetParam()); }
  // The device language of each run this test starts, and the text size the player chose.
  void UseLanguage() const {
    engine::Application::SetSystemLanguage(engine::ParseSystemLanguage(Language()));
    engine::PlayerPrefs::SetInt(GameOptions::kLargerText, std::get<1>(GetParam()) ? 1 : 0);
  }

  // Labels that show at a moment no picture catches: every label of the game
  // scene, shown or not, laid out where it stands, and the toast with each of
  // its messages.
  void LookAtEveryLabelOfTheGameScene(Findings& findings, LabelJudge& judge) {
    testing_support::TestWorld world(1.0f / 60.0f, glm::vec2(kScreen));
    engine::Application::SetPersistentDataPath(data_.path());
    UseLanguage();
    JudgingBackend backend(judge, findings);
    world.engine().SetBackend(&backend);
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(kGameScene);
    world.Step(5);

    auto look = [&](engine::Text& label, const std::string& where) {
      const engine::TextLayout* layout = label.Layout(glm::vec2(kScreen), backend.Text());
      if (!layout) return;
      engine::UiDrawContext ctx;
      ctx.frame = engine::ui::ComputeFrame(label.gameObject(), glm::vec2(kScreen), nullptr, &ctx.pixelsPerUnit);
      ctx.screenSize = glm::vec2(kScreen);
      TextItem item;
      if (!label.BuildItem(ctx, item)) return;
      item.layout = std::make_shared<engine::TextLayout>(*layout);
      findings.Look(judge, item, where);
    };
    for (engine::Text* label : world.engine().FindObjectsOfType<engine::Text>(true))
      look(*label, "label " + label->gameObject().name);

    // A replayed level's win screen says other words than a first win.
    LevelProgress::Instance().StartReplay(0);
    if (ScreenWin* win = GUIController::Instance().FoundScreen<ScreenWin>()) {
      win->Init(0);
      GUIController::Instance().ShowScreen(win, false);
      world.Step(45);
      engine::RenderList list;
      world.engine().BuildFrame(list);
      for (const engine::UiItem& ui : list.ui)
        if (const TextItem* item = std::get_if<TextItem>(&ui)) findings.Look(judge, *item, "replayed win");
      GUIController::Instance().HideScreen(win);
    } else {
      ADD_FAILURE() << "no win screen";
    }
    LevelProgress::Instance().EndReplay();

    // So does a daily puzzle's: its title with the date, and the streak.
    if (auto daily = MakeDailyLevel("2027-01-04"); daily && GUIController::Instance().FoundScreen<ScreenWin>()) {
      SetOffListLevel(std::move(*daily));
      ScreenWin* win = GUIController::Instance().FoundScreen<ScreenWin>();
      win->Init(0);
      GUIController::Instance().ShowScreen(win, false);
      world.Step(45);
      engine::RenderList list;
      world.engine().BuildFrame(list);
      for (const engine::UiItem& ui : list.ui)
        if (const TextItem* item = std::get_if<TextItem>(&ui)) findings.Look(judge, *item, "daily win");
      GUIController::Instance().HideScreen(win);
      EndOffListLevel();
    } else {
      ADD_FAILURE() << "no daily puzzle, or no win screen";
    }

    CustomToast* toast = world.engine().FindObjectOfType<CustomToast>(true);
    ASSERT_NE(toast, nullptr);
    for (const char* key : {"message_not_enough_money", "message_video_failed", "message_video_skipped", "map_locked",
                            "message_progress_not_saved", "message_progress_not_kept"}) {
      std::string message = TableTexts("Localization.xml", Code())[key];
      if (size_t at = message.find("{0}"); at != std::string::npos) message.replace(at, 3, "128");
      toast->Show(message);
      world.Step(2);
      look(*toast->text.get(), std::string("toast ") + key);
    }
    // The editor's one line, the entry's title and hint, My levels' changing
    // words, and the toasts of My levels, a share code's among them.
    const auto texts = TableTexts("Localization.xml", Code());
    auto shown = [&](engine::Text* label, const std::string& key, const std::string& fill = "128") {
      ASSERT_NE(label, nullptr) << key;
      std::string text = texts.at(key);
      if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, fill);
      if (size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, "100");
      label->SetText(text);
      world.Step(2);
      look(*label, "label " + label->gameObject().name + " " + key);
    };
    GUIController& gui = GUIController::Instance();
    ScreenLevelEditor* editor = gui.FoundScreen<ScreenLevelEditor>();
    ASSERT_NE(editor, nullptr);
    for (const char* key :
         {"code_empty", "code_too_long", "code_unreadable", "code_damaged", "code_newer", "code_broken", "code_loaded",
          "make_no_cells", "make_floating", "make_cell_count", "make_no_order", "make_unproven"})
      shown(editor->_statusText.get(), key);
    ScreenTextEntry* entry = gui.FoundScreen<ScreenTextEntry>();
    ASSERT_NE(entry, nullptr);
    shown(entry->_titleText.get(), "code_entry_title");
    shown(entry->_placeholderText.get(), "code_entry_placeholder");
    shown(entry->_placeholderText.get(), "editor_default_name");
    ScreenMyLevels* mine = gui.FoundScreen<ScreenMyLevels>();
    ASSERT_NE(mine, nullptr);
    shown(mine->_rows[0]._deleteText.get(), "mylevels_delete_sure");
    for (const char* key : {"mylevels_full", "mylevels_not_saved", "share_copied", "share_failed"})
      shown(toast->text.get(), key);
  }

  std::string Code() const {
    const std::string code = Language();
    // Korean reads the policy in the Korean order with the English words.
    return code == "KO" ? "EN" : code;
  }

  testing_support::TempDir data_;
};

TEST_P(AllTextsFitTest, EveryTextIsDrawnInsideItsLabelWithRealGlyphs) {
  LabelJudge judge;
  ASSERT_TRUE(judge.Ready()) << "the game's fonts are missing from " << engine::Assets::Root();
  Findings findings;
  {
    engine::ScopedFakeServices fakes;
    testing_support::TestWorld world(1.0f / 60.0f, glm::vec2(kScreen));
    engine::Application::SetPersistentDataPath(data_.path());
    UseLanguage();
    JudgingBackend backend(judge, findings);
    world.engine().SetBackend(&backend);
    engine::InstallUi();
    RegisterScenes();
    std::ostringstream out;
    testing_support::TempDir shots;
    EXPECT_EQ(RenderScreens(shots.path(), world.engine(), &backend, out), 0) << out.str();
  }
  {
    engine::ScopedFakeServices fakes;
    LookAtEveryLabelOfTheGameScene(findings, judge);
  }
  for (const std::string& p : findings.problems)
    ADD_FAILURE() << Language() << (std::get<1>(GetParam()) ? " larger text " : " ") << p;

  for (const char* asset : {"Localization.xml", "PolicyLocalization.xml"})
    for (const auto& [key, text] : TableTexts(asset, Code())) {
      SCOPED_TRACE(std::string(asset) + " " + key);
      if (std::string(asset) == "Localization.xml" && ShownOnNoLabel(key)) {
        for (size_t i = 0; i < text.size();) {
          char32_t cp = 0;
          size_t len = engine::DecodeUtf8(text, i, cp);
          ASSERT_GT(len, 0u);
          i += len;
          if (cp <= ' ') continue;
          EXPECT_TRUE(judge.Provides(cp)) << Hex(cp);
        }
        continue;
      }
      // The policy's button reads "OK" in most languages: found on any label.
      EXPECT_TRUE(ShowsText(findings.texts, text)) << "\"" << text << "\" is shown on no label";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AllTextsFitTest,
                         ::testing::Combine(::testing::Values("EN", "RU", "CN", "JP", "DE", "PT", "KO"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_LargerText" : "");
                         });

}  // namespace
}  // namespace kelvano
