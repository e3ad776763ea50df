// Every option of the settings driven by touch in the game's own scene, as a
// player reaches it: the rows below the fold scrolled to with a finger, each
// switch changing its stored option, the haptics choices felt at their
// strength, a volume heard at once while the slider moves, larger text drawn
// at once, and everything as chosen on the next start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "app/scenes/Scenes.h"
#include "doubles/FakeServices.h"
#include "profile/GameOptions.h"
#include "services/VibrationManager.h"
#include "ui/ScreenSetting.h"

namespace menus_test {
namespace {

using kelvano::GameOptions;
using kelvano::HapticsLevel;
using kelvano::ScreenSetting;

class SettingsOptionsTest : public MenuTest {
 protected:
  // A start of the game on this data folder, with the settings open.
  void StartAndOpen() {
    NewRun();
    kelvano::RegisterScenes();
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    world().StepSeconds(1.0f);
    GUIController::Instance().ShowScreen<ScreenSetting>(false);
    world().StepSeconds(0.5f);
    settings = Screen<ScreenSetting>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->IsShowed());
    engine::RenderList frame;  // a drawn frame lays the list out
    world().engine().BuildFrame(frame);
  }
  engine::UiRect Window() const { return engine::RectTransform::Of(settings->_scroll->gameObject()).GetScreenRect(); }
  // Drags the list with a finger until `row` is wholly in its window, then taps its middle.
  void TapRow(engine::GameObject& row) {
    Reveal(row);
    world().Tap(CentreOf(row));
  }
  void Reveal(engine::GameObject& row) {
    for (int i = 0; i < 30; ++i) {
      const engine::UiRect r = engine::RectTransform::Of(row).GetScreenRect();
      const engine::UiRect w = Window();
      if (r.min.y >= w.min.y - 0.5f && r.max().y <= w.max().y + 0.5f) break;
      const float by = r.min.y < w.min.y ? 120.0f : -120.0f;
      const glm::vec2 from = w.center() - glm::vec2(0, by * 0.5f);
      world().PointerDown(from);
      world().Step(1);
      for (int k = 1; k <= 4; ++k) {
        world().PointerMove(from + glm::vec2(0, by * static_cast<float>(k) / 4));
        world().Step(1);
      }
      world().PointerUp();
      world().Step(1);
    }
  }
  // The size a label is drawn at in the frame now (pixels), found by its words.
  float DrawnSize(const std::string& words) {
    engine::RenderList list;
    world().engine().BuildFrame(list);
    for (const engine::UiItem& item : list.ui)
      if (const auto* text = std::get_if<engine::TextItem>(&item))
        if (!text->runs.empty() && text->runs[0].text == words) return text->fontSize;
    ADD_FAILURE() << "no label \"" << words << "\"";
    return 0;
  }
  ScreenSetting* settings = nullptr;
};

struct OptionRow {
  const char* name;
  engine::Ref<engine::Toggle> ScreenSetting::*toggle;
  bool (*read)();
};
const OptionRow kOptionRows[] = {
    {"control strip", &ScreenSetting::_controlStripToggle, &GameOptions::ControlStrip},
    {"relaxed speed", &ScreenSetting::_relaxedSpeedToggle, &GameOptions::RelaxedSpeed},
    {"colour symbols", &ScreenSetting::_colourSymbolsToggle, &GameOptions::ColourSymbols},
    {"reduced motion", &ScreenSetting::_reducedMotionToggle, &GameOptions::ReducedMotion},
    {"left hand", &ScreenSetting::_leftHandToggle, &GameOptions::LeftHand},
    {"larger text", &ScreenSetting::_largerTextToggle, &GameOptions::LargerText},
};

TEST_F(SettingsOptionsTest, EveryChoiceIsMadeByTouchAndReadsBackOnTheNextStart) {
  StartAndOpen();
  ASSERT_TRUE(settings->_scroll->Scrollable()) << "at 720 x 1280 the rows are taller than the window";
  for (const OptionRow& o : kOptionRows) {
    SCOPED_TRACE(o.name);
    engine::Toggle& toggle = *(settings->*o.toggle).get();
    EXPECT_FALSE(o.read());
    TapRow(toggle.gameObject());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(o.read());
  }
  EXPECT_GT(settings->_scroll->Scroll(), 0) << "the lower rows were reached by scrolling";
  TapRow(settings->_hapticsButtons[1]->gameObject());
  EXPECT_EQ(GameOptions::Haptics(), HapticsLevel::Light);
  TapRow(settings->_musicToggle->gameObject());
  EXPECT_EQ(kelvano::DataManager::Instance().MusicValue(), 0.0f);
  Reveal(settings->_soundSlider->gameObject());
  const engine::UiRect track = settings->_soundSlider->track->GetScreenRect();
  world().Tap({track.min.x + track.size.x * 0.6f, track.center().y});
  const float sound = kelvano::DataManager::Instance().SoundValue();
  EXPECT_NEAR(sound, 0.6f, 0.02f);

  StartAndOpen();
  for (const OptionRow& o : kOptionRows) {
    SCOPED_TRACE(o.name);
    EXPECT_TRUE(o.read());
    EXPECT_TRUE((settings->*o.toggle)->isOn());
  }
  EXPECT_EQ(GameOptions::Haptics(), HapticsLevel::Light);
  EXPECT_FALSE(settings->_musicToggle->isOn());
  EXPECT_EQ(fakes_.Audio().MusicVolume(), 0.0f);
  EXPECT_NEAR(settings->_soundSlider->value(), sound, 1e-6f);
  EXPECT_NEAR(fakes_.Audio().SoundVolume(), sound, 1e-6f);
  EXPECT_FLOAT_EQ(engine::Text::ScaleAll(), 1.25f) << "the larger text is back before the first frame";
}

TEST_F(SettingsOptionsTest, EachHapticsChoiceIsFeltAtItsStrengthAndOffIsSilent) {
  StartAndOpen();
  auto& haptics = fakes_.Haptics();
  const struct {
    size_t button;
    HapticsLevel level;
    std::vector<int> pattern;  // of the sample pulse, a popped bubble's
  } kChoices[] = {
      {1, HapticsLevel::Light,
       engine::VibrationPattern(engine::HapticType::MediumImpact, engine::HapticStrength::Light)},
      {2, HapticsLevel::Strong,
       engine::VibrationPattern(engine::HapticType::MediumImpact, engine::HapticStrength::Strong)},
      {0, HapticsLevel::Off, {}},
  };
  ASSERT_NE(kChoices[0].pattern, kChoices[1].pattern);
  for (const auto& c : kChoices) {
    SCOPED_TRACE(static_cast<int>(c.level));
    haptics.ClearRecords();
    TapRow(settings->_hapticsButtons[c.button]->gameObject());
    EXPECT_EQ(GameOptions::Haptics(), c.level);
    EXPECT_EQ(kelvano::DataManager::Instance().Vibration(), c.level != HapticsLevel::Off);
    std::vector<int> felt;
    for (const engine::FakeHapticCall& call : haptics.Calls())
      if (call.kind == engine::FakeHapticCall::Kind::Pulse) felt = call.pattern;
    EXPECT_EQ(felt, c.pattern);
    // The chosen face stands out from the other two.
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(settings->_hapticsFaces[i]->color == settings->_chosenColor, i == c.button) << i;
    // The game's own pulses go out at the same strength, or not at all.
    haptics.ClearRecords();
    kelvano::VibrationManager::TriggerSuccess();
    EXPECT_EQ(haptics.Pulses().size(), c.level == HapticsLevel::Off ? 0u : 1u);
    if (!haptics.Calls().empty())
      EXPECT_EQ(haptics.Calls().back().strength,
                c.level == HapticsLevel::Light ? engine::HapticStrength::Light : engine::HapticStrength::Strong);
  }
}

TEST_F(SettingsOptionsTest, MusicFollowsTheSliderWhileTheFingerMovesAndIsStoredWhenItLetsGo) {
  StartAndOpen();
  engine::Slider& slider = *settings->_musicSlider.get();
  const engine::UiRect track = slider.track->GetScreenRect();
  const glm::vec2 from{track.min.x + track.size.x * 0.9f, track.center().y};
  world().PointerDown(from);
  world().Step(1);
  std::vector<float> heard;
  for (int k = 1; k <= 5; ++k) {
    world().PointerMove(from - glm::vec2(track.size.x * 0.1f * static_cast<float>(k), 0));
    world().Step(1);
    heard.push_back(fakes_.Audio().MusicVolume());
  }
  EXPECT_NEAR(heard.back(), 0.4f, 0.02f);
  for (size_t i = 1; i < heard.size(); ++i) EXPECT_LT(heard[i], heard[i - 1]) << "applied at once, frame by frame";
  EXPECT_NEAR(GameOptions::MusicLevel(), 1.0f, 1e-6f) << "nothing kept while the finger is down";
  world().PointerUp();
  world().Step(1);
  EXPECT_NEAR(GameOptions::MusicLevel(), 0.4f, 0.02f);
  EXPECT_NEAR(fakes_.Audio().SoundVolume(), 1.0f, 1e-6f) << "the effects keep their own level";
  EXPECT_EQ(settings->_scroll->Scroll(), 0) << "a sideways drag on a slider is no scroll";
}

TEST_F(SettingsOptionsTest, LargerTextDrawsEveryLabelLargerAtOnce) {
  StartAndOpen();
  const std::string title = kelvano::ui::LocalText("settings_title");
  const std::string sound = kelvano::ui::LocalText("settings_sound");
  const float titleBefore = DrawnSize(title), soundBefore = DrawnSize(sound);
  TapRow(settings->_largerTextToggle->gameObject());
  ASSERT_TRUE(GameOptions::LargerText());
  // Scrolled back to the top to see the sound row again.
  TapRow(settings->_soundToggle->gameObject());
  EXPECT_NEAR(DrawnSize(title) / titleBefore, 1.25f, 0.02f);
  EXPECT_NEAR(DrawnSize(sound) / soundBefore, 1.25f, 0.02f);
  TapRow(settings->_largerTextToggle->gameObject());
  EXPECT_NEAR(DrawnSize(title), titleBefore, 0.01f);
}

}  // namespace
}  // namespace menus_test
