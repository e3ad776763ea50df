// The settings dialog and the quit question.
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "profile/GameOptions.h"
#include "profile/ProfileStorage.h"
#include "ui/ScreenMessageExit.h"
#include "ui/ScreenSetting.h"

namespace menus_test {
namespace {

using kelvano::DataManager;
using kelvano::GUIScreen;
using kelvano::ScreenMessageExit;
using kelvano::ScreenSetting;

// Each test starts from a fresh run with the game scene loaded and the dialog looked up but not
// yet opened, so the game clock runs at normal speed when a test begins.
class ExitDialogTest : public MenuTest {
 protected:
  void SetUp() override {
    NewRun();
    LoadGameScene(Quiet());
    world().Step(1);
    exit = Screen<ScreenMessageExit>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use exit without
    // checking it for null.
    ASSERT_NE(exit, nullptr);
  }
  ScreenMessageExit* exit = nullptr;
};

// The clock and the opening sound are read on both sides of the appear tween's end. After one
// frame and 0.1 s neither has changed; another 0.15 s later both have, so the tween must end
// between those two points.
TEST_F(ExitDialogTest, BackKeyOpensItTimeStopsAfterItsAppearTweenAndASecondBackKeyClosesIt) {
  world().PressKey(engine::Key::Escape);
  world().Step(1);
  EXPECT_TRUE(exit->IsShowed());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  world().StepSeconds(0.1f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "stopped before the dialog had appeared";
  EXPECT_EQ(fakes_.Audio().CountStarted("popup_open"), 0);
  world().StepSeconds(0.15f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(fakes_.Audio().CountStarted("popup_open"), 1);

  // Game time stands still while the dialog is up.
  const double frozen = engine::Time::time();
  // Stepping still runs frames while the time scale is 0, but they add nothing to game time, so
  // the comparison below can be exact.
  world().StepSeconds(1);
  EXPECT_EQ(engine::Time::time(), frozen);

  // The key has to work while the time scale is 0, and time must run again within the same frame,
  // before the dialog has finished fading.
  world().PressKey(engine::Key::Escape);
  world().Step(1);
  EXPECT_FALSE(exit->IsShowed());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
  // IsShowed turns false at once, but the object is only required to be inactive after the
  // fade-out has had time to finish.
  world().StepSeconds(0.5f);
  EXPECT_FALSE(exit->gameObject().activeSelf());
  EXPECT_GT(engine::Time::time(), frozen);
}

// Yes comes last because each pass of the loop expects that no quit has been requested.
TEST_F(ExitDialogTest, NoAndCloseResumeTheGameAndYesQuits) {
  for (const char* name : {"NoButton", "CloseButton"}) {
    SCOPED_TRACE(name);
    GUIController::Instance().ShowScreen<ScreenMessageExit>(false);
    world().StepSeconds(0.3f);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    engine::GameObject* button = nullptr;
    // The two buttons are found by object name among the dialog's children, so renaming either one
    // in the scene fails the assertion below.
    for (auto* b : exit->gameObject().GetComponentsInChildren<engine::Button>())
      if (b->gameObject().name == name) button = &b->gameObject();
    ASSERT_NE(button, nullptr);
    world().Tap(CentreOf(*button));
    EXPECT_FALSE(exit->IsShowed());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::Application::QuitRequested());
    // Lets the fade-out end before the next pass shows the same dialog again.
    world().StepSeconds(0.5f);
  }
  GUIController::Instance().ShowScreen<ScreenMessageExit>(false);
  world().StepSeconds(0.3f);
  world().Tap(CentreOf(exit->yesButton->gameObject()));
  EXPECT_TRUE(engine::Application::QuitRequested());
}

// The dialog is closed 0.1 s in, before its appear tween is done. The next half second outlasts
// what was left of that tween, so an end callback that still fired would show up as a stopped
// clock or an opening sound.
TEST_F(ExitDialogTest, ClosedBeforeItHasAppearedItLeavesTheGameRunning) {
  GUIController::Instance().ShowScreen<ScreenMessageExit>(false);
  world().StepSeconds(0.1f);
  exit->ClosePopup();
  world().StepSeconds(0.5f);
  EXPECT_FALSE(exit->IsShowed());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(fakes_.Audio().CountStarted("popup_open"), 0);
}

TEST_F(ExitDialogTest, EveryWayOfHidingItRestoresTime) {
  const std::vector<std::pair<const char*, std::function<void()>>> hides = {
      {"HideAll", [] { GUIController::Instance().HideAll(); }},
      {"another screen shown alone", [] { GUIController::Instance().ShowScreen<ScreenSetting>(true); }},
      {"HideScreen", [this] { GUIController::Instance().HideScreen(exit); }},
  };
  for (auto& [name, hide] : hides) {
    SCOPED_TRACE(name);
    GUIController::Instance().ShowScreen<ScreenMessageExit>(false);
    world().StepSeconds(0.3f);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    hide();
    // No frame is stepped between hiding and this check, so time has to be restored inside the
    // hiding call itself and not at the end of a fade.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    world().StepSeconds(0.5f);
  }
}

// Only an appear tween that reports its end stops the game.
TEST_F(ExitDialogTest, TimeStopsOnlyWithAnAppearEffectThatReportsItsEnd) {
  // The flags group and panel say which references the dialog is given, and stops is the expected
  // outcome. Alpha needs the canvas group and Scale needs the panel; None does not stop time even
  // with both.
  const struct {
    const char* name;
    GUIScreen::EffectType effect;
    bool group;
    bool panel;
    bool stops;
  } kEffects[] = {
      {"alpha with group", GUIScreen::EffectType::Alpha, true, false, true},
      {"scale with panel", GUIScreen::EffectType::Scale, false, true, true},
      {"none", GUIScreen::EffectType::None, true, true, false},
      {"alpha without group", GUIScreen::EffectType::Alpha, false, true, false},
      {"scale without panel", GUIScreen::EffectType::Scale, true, false, false},
  };
  for (const auto& c : kEffects) {
    SCOPED_TRACE(c.name);
    // The root is created inactive, so the dialog has its effects, references and sound in place
    // before it is activated.
    engine::GameObject& root = engine::GameObject::Create(std::string("Exit ") + c.name, nullptr, false);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    engine::GameObject& panel = engine::GameObject::Create("Panel", &root);
    auto& panelRect = panel.AddComponent<engine::RectTransform>();
    auto& dialog = root.AddComponent<ScreenMessageExit>();
    dialog.appearEffect = c.effect;
    dialog.fadeEffect = GUIScreen::EffectType::None;
    // The group and panel objects exist in every case; only the dialog's references to them
    // differ, which is what "without" means in the case names.
    if (c.group) dialog.canvasGroup = &group;
    if (c.panel) dialog.panelScreenTransform = &panelRect;
    dialog.openScreenAudioClip = {"open"};
    root.SetActive(true);

    // The sound counter keeps growing from case to case, so each case compares against the count
    // taken just before its own dialog opens.
    const int opened = fakes_.Audio().CountStarted("open");
    GUIController::Instance().ShowScreen(&dialog, false);
    world().StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), c.stops ? 0.0f : 1.0f);
    EXPECT_EQ(fakes_.Audio().CountStarted("open") - opened, c.stops ? 1 : 0);
    GUIController::Instance().HideScreen(&dialog);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

class SettingsTest : public MenuTest {
 protected:
  void SetUp() override {
    NewRun();
    LoadGameScene(Quiet());
    world().Step(1);
    settings = Screen<ScreenSetting>();
    ASSERT_NE(settings, nullptr);
  }
  // Waits out the appear zoom, so the controls stand at their final size and place before a test
  // computes where to tap.
  void Open() {
    GUIController::Instance().ShowScreen<ScreenSetting>(false);
    world().StepSeconds(0.3f);
  }
  // The profile as the file on disk holds it now.
  static kelvano::GameData OnDisk() {
    // Loads through the storage again instead of asking DataManager, so a value that was changed
    // in memory but not saved is noticed.
    auto loaded = kelvano::ProfileStorage::ForProfile("MainProfile").Load();
    EXPECT_TRUE(loaded.data.has_value());
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded above and a default profile is returned.
    return loaded.data.value_or(kelvano::GameData{});
  }
  // A point on a slider's track, `along` of the way from its left end (screen pixels).
  static glm::vec2 TrackPoint(engine::Slider& slider, float along) {
    // On a track that starts at x = 60 and is 300 pixels wide, a third of the way along gives x =
    // 160, at half the track's height.
    engine::UiRect r = slider.track->GetScreenRect();
    return {r.min.x + r.size.x * along, r.min.y + r.size.y * 0.5f};
  }
  ScreenSetting* settings = nullptr;
};

// A pop-up zooms in and out; with reduced motion its panel stands at full size
// from the first frame and fades in, and out, in place, in the zoom's time.
TEST_F(SettingsTest, WithReducedMotionThePopupFadesInPlaceOfItsZoom) {
  engine::GameObject& panel = settings->panelScreenTransform->gameObject();
  GUIController::Instance().ShowScreen<ScreenSetting>(false);
  world().StepSeconds(0.1f);
  EXPECT_LT(panel.transform().localScale().x, 0.99f) << "zooming in";
  // Finishes the zoom in before hiding, so the reduced-motion half below starts from a fully
  // closed dialog.
  world().StepSeconds(0.3f);
  GUIController::Instance().HideScreen(settings);
  world().StepSeconds(0.5f);
  ASSERT_FALSE(settings->gameObject().activeSelf());

  kelvano::GameOptions::SetReducedMotion(true);
  GUIController::Instance().ShowScreen<ScreenSetting>(false);
  world().Step(1);
  auto* fade = panel.GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(1)) << "no zoom";
  EXPECT_LT(fade->alpha, 0.5f);
  world().StepSeconds(0.1f);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(1));
  EXPECT_GT(fade->alpha, 0.2f);
  EXPECT_LT(fade->alpha, 1.0f);
  // Just over 0.25 s after showing, the fade must have reached full opacity exactly.
  world().StepSeconds(0.15f);
  EXPECT_EQ(fade->alpha, 1.0f);

  GUIController::Instance().HideScreen(settings);
  world().StepSeconds(0.1f);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(1)) << "no zoom out either";
  EXPECT_LT(fade->alpha, 0.8f);
  world().StepSeconds(0.4f);
  EXPECT_FALSE(settings->gameObject().activeSelf());
}

// A switch mutes and saves at once; switched on again, its volume comes back
// at the last level the slider set, not at full.
TEST_F(SettingsTest, EachSwitchMutesAndComesBackAtTheLastLevelOfItsSlider) {
  DataManager& data = DataManager::Instance();
  Open();
  // Each volume is read in three places, as held in memory, as saved and as played, because a
  // switch has to change all of them. The functions read the value when called, not when the table
  // is built.
  const struct {
    const char* name;
    engine::Toggle* toggle;
    engine::Slider* slider;
    std::function<float()> live;
    std::function<float(const kelvano::GameData&)> stored;
    std::function<float()> heard;  // what the audio service plays at now
  } kVolumes[] = {
      {"sound", settings->_soundToggle.get(), settings->_soundSlider.get(), [&] { return data.SoundValue(); },
       [](const kelvano::GameData& d) { return d.SoundValue; }, [&] { return fakes_.Audio().SoundVolume(); }},
      {"music", settings->_musicToggle.get(), settings->_musicSlider.get(), [&] { return data.MusicValue(); },
       [](const kelvano::GameData& d) { return d.MusicValue; }, [&] { return fakes_.Audio().MusicVolume(); }},
  };
  for (const auto& v : kVolumes) {
    SCOPED_TRACE(v.name);
    ASSERT_TRUE(v.toggle->isOn());
    world().Tap(CentreOf(v.toggle->gameObject()));
    EXPECT_FALSE(v.toggle->isOn());
    EXPECT_EQ(v.live(), 0.0f);
    EXPECT_EQ(v.stored(OnDisk()), 0.0f);
    EXPECT_EQ(v.heard(), 0.0f);
    // A tap on the track a third of the way along: the level, and the switch back on.
    world().Tap(TrackPoint(*v.slider, 1.0f / 3));
    EXPECT_TRUE(v.toggle->isOn());
    EXPECT_NEAR(v.live(), 1.0f / 3, 0.02f);
    EXPECT_NEAR(v.stored(OnDisk()), 1.0f / 3, 0.02f);
    EXPECT_NEAR(v.heard(), 1.0f / 3, 0.02f);
    // Later checks compare with the level the tap really set, not with a third, so the tap's own
    // inaccuracy is not counted twice.
    const float level = v.live();
    world().Tap(CentreOf(v.toggle->gameObject()));
    EXPECT_EQ(v.heard(), 0.0f);
    EXPECT_NEAR(v.slider->value(), level, 0.011f) << "the slider keeps showing the level to come back to";
    world().Tap(CentreOf(v.toggle->gameObject()));
    EXPECT_NEAR(v.live(), level, 0.011f);
    EXPECT_NEAR(v.stored(OnDisk()), level, 0.011f);
    EXPECT_NEAR(v.heard(), level, 0.011f);
  }
  // The switches make no sound of their own; a new effects level is heard once.
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
}

TEST_F(SettingsTest, ShowingTheDialogWritesNothingAndShowsTheLevelsAsStored) {
  DataManager& data = DataManager::Instance();
  data.SetSoundValue(0.5f, false);
  data.SetMusicValue(0.0f, false);
  // The level to come back to is kept apart from the music value, so the music can be muted at 0
  // while its slider shows 0.7.
  kelvano::GameOptions::SetMusicLevel(0.7f);
  data.SetVibrationValue(false, false);
  Open();
  EXPECT_TRUE(settings->_soundToggle->isOn());
  EXPECT_FLOAT_EQ(settings->_soundSlider->value(), 0.5f);
  EXPECT_FALSE(settings->_musicToggle->isOn());
  EXPECT_FLOAT_EQ(settings->_musicSlider->value(), 0.7f) << "a muted music shows where it comes back";
  // Filling in the controls must not write back through their change handlers; otherwise the
  // slider's 0.7 could replace the muted music value of 0.
  EXPECT_EQ(data.SoundValue(), 0.5f);
  EXPECT_EQ(data.MusicValue(), 0.0f);
  EXPECT_FALSE(data.Vibration());
}

TEST_F(SettingsTest, CloseClicksAndHidesTheDialog) {
  Open();
  world().Tap(CentreOf(settings->_closeButton->gameObject()));
  EXPECT_FALSE(settings->IsShowed());
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
}

}  // namespace
}  // namespace menus_test
