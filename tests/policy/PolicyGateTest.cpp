// The privacy-policy gate through the real first scene: the window on a first
// launch, OK storing the acceptance and handing over to the game scene, later
// launches passing straight on, the word orders of the device languages, the
// style fallback and the link. Also that nothing reaches the analytics, the
// app-events or the advertising SDKs before the player has accepted.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/Scenes.h"
#include "doubles/ScopedFakeServices.h"
#include "localization/DTextSource.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayerImpl.h"
#include "policy/LinkOpener.h"
#include "policy/PolicyManager.h"
#include "policy/PolicyView.h"
#include "policy/PolicyWindow.h"
#include "support/TestWorld.h"
#include "ui/ScreenMessageExit.h"

using namespace kelvano;

namespace {

// The tests both read this key, to see that OK stored an acceptance, and write it, to stage a
// later launch. It has to stay the same string the gate uses.
constexpr const char* kKey = "PrivacyPolicyAccepted";

std::string SceneName() { return engine::SceneManager::GetActiveScene()->name(); }

// The rectangle is read at the moment of the call, so call this only once the object has been laid
// out, and again after a scene change. The object needs a RectTransform.
glm::vec2 CentreOf(engine::Component& c) {
  return engine::RectTransform::Of(c.gameObject()).GetScreenRect().center();
}

// A screen point of the label that lies on a link (or on none).
std::optional<glm::vec2> PointOf(const engine::RichText& label, bool onLink) {
  // Probes the label on a grid of 4 units, starting 2 inside its edge: a label 10 wide is tried at
  // x = 2 and 6. A point matches when "no link here" differs from `onLink`, so one loop serves
  // both searches. A link that falls between the probes is not found, and the result is then
  // nullopt.
  const engine::UiRect rect = engine::RectTransform::Of(label.gameObject()).GetScreenRect();
  for (float y = rect.min.y + 2; y < rect.max().y; y += 4)
    for (float x = rect.min.x + 2; x < rect.max().x; x += 4)
      if (label.FindLinkAt({x, y}).empty() != onLink) return glm::vec2{x, y};
  return std::nullopt;
}

// Runs the scenes as the app registers them, against a fresh data directory and recording fakes.
// Members are destroyed in reverse order, so the world goes first, while the fakes and the
// directory it may still use exist. Keep `world` declared last.
class PolicyGateTest : public ::testing::Test {
 protected:
  PolicyGateTest() {
    // The path must be set before the reload, so that the preferences come from this test's own
    // empty directory and not from what an earlier test left in memory. The language is reset for
    // the same reason: PolicyWordOrderTest changes it.
    engine::Application::SetPersistentDataPath(dir.path());
    engine::PlayerPrefs::Reload();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::InstallUi();
    RegisterScenes();
  }

  // Loads the gate and runs its first frame (the window is built on its start).
  void LaunchGate() {
    engine::SceneManager::LoadScene(kPolicyScene);
    world.Step(2);
  }
  // Null once another scene has replaced the gate, which the first test uses as proof of the
  // handover.
  PolicyManager* Gate() { return world.engine().FindObjectOfType<PolicyManager>(); }
  // Null when the gate is gone, has no view, or the view has not chosen a window yet.
  // WindowVisible() can therefore be polled on any frame, even across a scene change.
  PolicyWindow* ShownWindow() {
    PolicyManager* gate = Gate();
    return gate && gate->view ? gate->view->Window() : nullptr;
  }
  bool WindowVisible() {
    PolicyWindow* w = ShownWindow();
    return w && w->gameObject().activeInHierarchy();
  }

  testing_support::TempDir dir;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
};

TEST_F(PolicyGateTest, FirstLaunchShowsTheWindowAndOkStoresTheAcceptanceAndLoadsTheGame) {
  LaunchGate();
  ASSERT_EQ(SceneName(), kPolicyScene);
  ASSERT_TRUE(WindowVisible());
  PolicyWindow& window = *ShownWindow();
  EXPECT_EQ(window.headerText->text(), "Privacy");
  EXPECT_EQ(window.okText->text(), "OK");
  EXPECT_EQ(window.gameObject().name, "WindowPortrait") << "a portrait screen takes the portrait layout";

  // The window fades in from nothing over the transition.
  engine::CanvasGroup* fade = Gate()->view->transitionCanvas.get();
  ASSERT_NE(fade, nullptr);
  EXPECT_LT(fade->alpha, 1.0f);
  // The extra 0.05 s covers a fade that ends between two frames; the exact comparison with 1 below
  // needs it to have finished.
  world.StepSeconds(Gate()->view->transitionsDuration + 0.05f);
  EXPECT_FLOAT_EQ(fade->alpha, 1.0f);

  // Waiting changes nothing: the gate only moves on through OK.
  world.StepSeconds(3);
  EXPECT_EQ(SceneName(), kPolicyScene);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(kKey));

  world.Tap(CentreOf(*window.okButton));
  // Read straight after the tap, before any wait for the scene: the acceptance has to be stored by
  // the tap itself, not later when the game loads.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, 0), 1);
  ASSERT_TRUE(world.StepUntil([] { return SceneName() == kGameScene; }, 5));
  EXPECT_EQ(Gate(), nullptr) << "the game scene replaced the gate";
}

// The back key on the gate asks before quitting, as on every screen of the
// game: a second back (or No) goes back to the gate, which still answers.
TEST_F(PolicyGateTest, TheBackKeyAsksBeforeQuittingAndTheGateStillWorksAfterNo) {
  LaunchGate();
  world.StepSeconds(0.5f);
  // Looked up again on each use, since the gate is launched twice in this test and a kept pointer
  // could outlive its scene. The lookup must also find the question while it is closed, because
  // the checks below call IsShowed() on it after closing.
  auto question = [] { return engine::Engine::Current()->FindObjectOfType<ScreenMessageExit>(true); };
  world.PressKey(engine::Key::Back);
  world.StepSeconds(0.5f);
  EXPECT_FALSE(engine::Application::QuitRequested()) << "the back key quit without asking";
  ASSERT_NE(question(), nullptr);
  EXPECT_TRUE(question()->IsShowed());
  EXPECT_EQ(question()->noButton->gameObject().GetComponentInChildren<engine::Text>()->text(), "No");

  // Escape is used here where Back was used before, so the test also shows that both keys act as
  // the back key.
  world.PressKey(engine::Key::Escape);
  world.StepSeconds(0.5f);
  EXPECT_FALSE(question()->IsShowed()) << "a second back closes the question";
  // Closing the question must leave the clock at normal speed, or whatever runs on scaled time on
  // the gate would stay slowed or stopped.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  world.PressKey(engine::Key::Back);
  world.StepSeconds(0.5f);
  world.Tap(CentreOf(*question()->noButton));
  world.StepSeconds(0.5f);
  EXPECT_FALSE(question()->IsShowed());
  world.Tap(CentreOf(*ShownWindow()->okButton));
  ASSERT_TRUE(world.StepUntil([] { return SceneName() == kGameScene; }, 5)) << "the gate froze";

  // Yes quits, from the gate too.
  engine::PlayerPrefs::DeleteKey(kKey);
  // The stored acceptance had to be deleted first: the OK tap above set it to 1, and with that
  // value this launch would pass straight to the game and show no gate to quit from.
  LaunchGate();
  world.PressKey(engine::Key::Back);
  world.StepSeconds(0.5f);
  ASSERT_NE(question(), nullptr);
  world.Tap(CentreOf(*question()->yesButton));
  EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(PolicyGateTest, ALaterLaunchPassesStraightOnWithoutShowingTheWindow) {
  engine::PlayerPrefs::SetInt(kKey, 1);
  // Loads the scene directly instead of through LaunchGate(), whose two frames would go by
  // unobserved; a window shown in just those frames would be missed.
  engine::SceneManager::LoadScene(kPolicyScene);
  bool windowSeen = false;
  ASSERT_TRUE(world.StepUntil(
      [&] {
        // Once true, the flag stays true, so a window that appears for a single frame and is gone
        // when the game loads still fails the test.
        windowSeen = windowSeen || WindowVisible();
        return SceneName() == kGameScene;
      },
      4));
  EXPECT_FALSE(windowSeen);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, 0), 1);
}

TEST_F(PolicyGateTest, AStoredValueOtherThanOneIsNotAnAcceptance) {
  // 2 is chosen because a check for "not zero" would let it through; only the exact value 1 counts
  // as accepted.
  engine::PlayerPrefs::SetInt(kKey, 2);
  LaunchGate();
  world.Step(3);
  EXPECT_EQ(SceneName(), kPolicyScene);
  EXPECT_TRUE(WindowVisible());
}

// Nothing of the game starts under the gate: no analytics event, no app-events
// start, no advertising SDK call, however long the player reads.
TEST_F(PolicyGateTest, NoAnalyticsAndNoAdBeforeTheAcceptance) {
  LaunchGate();
  world.StepSeconds(10);
  ASSERT_EQ(SceneName(), kPolicyScene);
  EXPECT_TRUE(fakes.Analytics().EventNames().empty());
  EXPECT_EQ(fakes.Analytics().DependencyChecks(), 0);
  EXPECT_EQ(fakes.AppEvents().InitializeCalls(), 0);
  EXPECT_EQ(fakes.AppEvents().ActivateCalls(), 0);
  EXPECT_TRUE(fakes.AppEvents().AppEvents().empty());
  EXPECT_EQ(fakes.Ads().InitializeCalls(), 0);
  EXPECT_TRUE(fakes.Ads().Journal().empty());
  EXPECT_TRUE(fakes.Ads().Banners().empty());
  EXPECT_TRUE(fakes.Ads().Interstitials().empty());
  EXPECT_TRUE(fakes.Ads().Rewardeds().empty());

  // The same fakes do hear the game once the player has accepted.
  world.Tap(CentreOf(*ShownWindow()->okButton));
  ASSERT_TRUE(world.StepUntil([] { return SceneName() == kGameScene; }, 5));
  // Without this step the empty records above would prove little, as fakes that were never
  // connected are empty too. Both services must have started by the same check, and the limit is
  // far larger than for the scene change because they may start well after the game scene loads.
  EXPECT_TRUE(world.StepUntil(
      [&] { return fakes.Analytics().DependencyChecks() > 0 && fakes.Ads().InitializeCalls() > 0; }, 600));
}

// The main label's word order follows the device's language; the words come
// from the gate's text source, which knows no Korean or French and falls back
// to English.
struct WordOrderCase {
  const char* name;
  engine::SystemLanguage language;
  // What the view reports as its language, chosen apart from the words. Korean keeps KO, and with
  // it the link-first order, although its words are English; French becomes EN and takes the
  // English order as well.
  const char* code;
  const char* main;    // main_text in the table's language
  const char* policy;  // main_text_policy
  bool linkFirst;
  bool space;
};

class PolicyWordOrderTest : public PolicyGateTest, public ::testing::WithParamInterface<WordOrderCase> {};

TEST_P(PolicyWordOrderTest, TheMainLabelPutsTextAndLinkInTheLanguagesOrder) {
  const WordOrderCase& c = GetParam();
  // Must come before the launch, because the label is composed while the window is being built.
  engine::Application::SetSystemLanguage(c.language);
  LaunchGate();
  ASSERT_TRUE(WindowVisible());
  PolicyManager& gate = *Gate();
  EXPECT_EQ(gate.view->Language(), c.code);
  // The address is taken from the gate, so the test holds whatever the scene configures. English
  // gives text, blank, link; Korean gives link, blank, text; Japanese gives the link followed
  // directly by the text.
  const std::string link = "<link=" + gate.urlLink + "><#0099ff>" + c.policy + "</color></link>";
  const std::string gap = c.space ? " " : "";
  const std::string expected = c.linkFirst ? link + gap + c.main : std::string(c.main) + gap + link;
  EXPECT_EQ(ShownWindow()->mainText->text(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PolicyWordOrderTest,
    ::testing::Values(
        WordOrderCase{"English", engine::SystemLanguage::English, "EN", "Before you start, please read and accept our",
                      "Privacy Policy", false, true},
        WordOrderCase{"German", engine::SystemLanguage::German, "DE",
                      "Bevor es losgeht, lies und akzeptiere bitte unsere", "Datenschutzerklärung", false, true},
        WordOrderCase{"Japanese", engine::SystemLanguage::Japanese, "JP",
                      "をお読みいただき、同意のうえでゲームを始めてください。", "プライバシーポリシー", true, false},
        WordOrderCase{"Korean", engine::SystemLanguage::Korean, "KO", "Before you start, please read and accept our",
                      "Privacy Policy", true, true},
        WordOrderCase{"French", engine::SystemLanguage::French, "EN", "Before you start, please read and accept our",
                      "Privacy Policy", false, true}),
    [](const ::testing::TestParamInfo<WordOrderCase>& info) { return std::string(info.param.name); });

TEST(PolicyViewComposeTest, AnEmptyLinkWordOrTextStillKeepsTheLinkWellFormed) {
  // With the text empty the separating blank remains, so the EN result starts with a space. The JP
  // line below has neither a blank nor the text in front.
  EXPECT_EQ(PolicyView::ComposeMainText("EN", "", "", "https://a.b"), " <link=https://a.b><#0099ff></color></link>");
  EXPECT_EQ(PolicyView::ComposeMainText("JP", "t", "p", "https://a.b"), "<link=https://a.b><#0099ff>p</color></link>t");
}

// A gate of the test's own making, to set what the real scene configures.
class PolicyGateConfigTest : public ::testing::Test {
 protected:
  // The build list is emptied so that it holds just the scenes Build() adds. The language is left
  // as it was, so tests on this fixture should not compare the label's words.
  PolicyGateConfigTest() {
    engine::Application::SetPersistentDataPath(dir.path());
    engine::PlayerPrefs::Reload();
    engine::InstallUi();
    engine::SceneManager::ClearBuildList();
  }

  // Only the header colour differs between styles, which makes it the mark by which a test tells
  // which style was applied.
  static PolicyViewStyle Style(PolicyTypeStyleEnum type, engine::Color header) {
    PolicyViewStyle s;
    s.typeStyle = type;
    s.headerTextColor = header;
    return s;
  }

  // Builds a gate (with the real window layout's parts) followed by a scene
  // "next" that counts its loads.
  void Build(std::function<void(PolicyManager&)> configure) {
    // The builder runs at LoadScene, not here, so `configure` is copied into it, while anything
    // `configure` itself captures by reference must still be alive at the load.
    engine::SceneManager::AddToBuild("gate", [configure](engine::Scene&) {
      engine::GameObject& canvasObject = engine::GameObject::Create("Canvas", nullptr, false);
      canvasObject.AddComponent<engine::RectTransform>();
      canvasObject.AddComponent<engine::Canvas>();
      // Created inactive and not activated by this builder: showing the window is the view's work,
      // and the style test checks that it happened.
      engine::GameObject& windowObject = engine::GameObject::Create("Window", &canvasObject, false);
      engine::RectTransform::Of(windowObject).StretchToParent();
      auto& window = windowObject.AddComponent<PolicyWindow>();
      engine::GameObject& header = engine::GameObject::Create("Header", &windowObject);
      window.headerText = &header.AddComponent<engine::RichText>();
      engine::GameObject& main = engine::GameObject::Create("Main", &windowObject);
      engine::RectTransform::Of(main).StretchToParent();
      auto& mainText = main.AddComponent<engine::RichText>();
      // The label has to take part in hit testing, or a tap would not reach the LinkOpener beside
      // it.
      mainText.raycastTarget = true;
      main.AddComponent<LinkOpener>();
      window.mainText = &mainText;
      auto& view = canvasObject.AddComponent<PolicyView>();
      view.windowPortrait = &window;
      engine::GameObject& source = engine::GameObject::Create("Source");
      auto& texts = source.AddComponent<DTextSource>();
      texts.resource = "PolicyLocalization";
      engine::GameObject& gateObject = engine::GameObject::Create("Gate", nullptr, false);
      auto& gate = gateObject.AddComponent<PolicyManager>();
      gate.view = &view;
      gate.textSource = &texts;
      // Fixed to portrait because only `windowPortrait` is assigned above.
      gate.viewOrientation = PolicyViewOrientation::Portrait;
      gate.urlLink = "https://example.com/privacy";
      // Runs after the defaults, so a test can override them, and before the objects are
      // activated, so the gate starts with its final settings. The canvas is activated before the
      // gate that uses its view.
      configure(gate);
      canvasObject.SetActive(true);
      gateObject.SetActive(true);
    });
    engine::SceneManager::AddToBuild("next", [this](engine::Scene&) { ++nextLoads; });
  }

  testing_support::TempDir dir;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
  int nextLoads = 0;
};

TEST_F(PolicyGateConfigTest, SkipPolicyPassesOnAtOnceAndStoresNothing) {
  Build([](PolicyManager& gate) {
    // A style is configured as well, so the gate could show its window; the skip has to win over
    // it.
    gate.skipPolicy = true;
    gate.styles = {Style(PolicyTypeStyleEnum::Dark, {1, 0, 0, 1})};
  });
  engine::SceneManager::LoadScene("gate");
  ASSERT_TRUE(world.StepUntil([&] { return nextLoads == 1; }, 3));
  EXPECT_EQ(SceneName(), "next");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(kKey));
}

TEST_F(PolicyGateConfigTest, TheWantedStyleIsTakenAndAMissingOneFallsBackToTheFirst) {
  const engine::Color darkHeader{0.1f, 0.2f, 0.3f, 1}, lightHeader{0.9f, 0.8f, 0.7f, 1};
  struct Case {
    const char* name;
    PolicyTypeStyleEnum wanted;
    std::vector<PolicyViewStyle> styles;
    engine::Color header;
  };
  // In the last two cases the wanted style stands second, so a gate that simply took the first
  // would fail. In the first case Light is missing, and the Dark header (0.1, 0.2, 0.3) is
  // expected.
  const std::vector<Case> cases = {
      {"Light wanted, only Dark configured", PolicyTypeStyleEnum::Light,
       {Style(PolicyTypeStyleEnum::Dark, darkHeader)}, darkHeader},
      {"Light wanted after Dark", PolicyTypeStyleEnum::Light,
       {Style(PolicyTypeStyleEnum::Dark, darkHeader), Style(PolicyTypeStyleEnum::Light, lightHeader)}, lightHeader},
      {"Dark wanted after Light", PolicyTypeStyleEnum::Dark,
       {Style(PolicyTypeStyleEnum::Light, lightHeader), Style(PolicyTypeStyleEnum::Dark, darkHeader)}, darkHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case registers "gate" and "next" again, so the previous pair has to go first. Capturing
    // `c` by reference below is sound because the scene is loaded within the same pass of the
    // loop.
    engine::SceneManager::ClearBuildList();
    Build([&](PolicyManager& gate) {
      gate.typeStyle = c.wanted;
      gate.styles = c.styles;
    });
    engine::SceneManager::LoadScene("gate");
    world.Step(2);
    PolicyManager* gate = world.engine().FindObjectOfType<PolicyManager>();
    ASSERT_NE(gate, nullptr);
    PolicyWindow* window = gate->view->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->gameObject().activeInHierarchy());
    EXPECT_EQ(window->headerText->color, c.header);
  }
}

TEST_F(PolicyGateConfigTest, ATapOnTheBlueWordsOpensTheLinkAndATapBesideThemDoesNothing) {
  Build([](PolicyManager& gate) { gate.styles = {Style(PolicyTypeStyleEnum::Dark, {0, 0, 0, 1})}; });
  engine::SceneManager::LoadScene("gate");
  world.Step(2);
  PolicyWindow* window = world.engine().FindObjectOfType<PolicyWindow>();
  ASSERT_NE(window, nullptr);
  engine::RichText& label = *window->mainText;

  const std::optional<glm::vec2> onLink = PointOf(label, true), offLink = PointOf(label, false);
  ASSERT_TRUE(onLink.has_value());
  ASSERT_TRUE(offLink.has_value());

  world.Tap(*offLink);
  // Requests() lists refused addresses too, as the next test shows, so an empty list means the tap
  // did not reach the opener at all. This tap comes first, while nothing has been recorded.
  EXPECT_TRUE(fakes.UrlOpener().Requests().empty());
  world.Tap(*onLink);
  EXPECT_EQ(fakes.UrlOpener().Opened(), (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_EQ(nextLoads, 0) << "the link does not accept the policy";
}

// A link whose address is no web address reaches the opener, which refuses it:
// no local file, script or other scheme is ever handed to the system.
TEST_F(PolicyGateConfigTest, OnlyWebAddressesAreHandedToTheSystem) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "https://example.com/ok"}) {
    SCOPED_TRACE(url);
    // The fakes live through the whole loop; without clearing, the second address would find two
    // requests instead of one.
    fakes.UrlOpener().ClearRecords();
    engine::SceneManager::ClearBuildList();
    Build([url](PolicyManager& gate) {
      gate.urlLink = url;
      gate.styles = {Style(PolicyTypeStyleEnum::Dark, {0, 0, 0, 1})};
    });
    engine::SceneManager::LoadScene("gate");
    world.Step(2);
    engine::RichText& label = *world.engine().FindObjectOfType<PolicyWindow>()->mainText;
    const std::optional<glm::vec2> onLink = PointOf(label, true);
    ASSERT_TRUE(onLink.has_value());
    world.Tap(*onLink);
    ASSERT_EQ(fakes.UrlOpener().Requests().size(), 1u);
    EXPECT_EQ(fakes.UrlOpener().Requests()[0].url, url);
    // The request is recorded either way, and `handed` tells whether it went on to the system:
    // false for the file, javascript and ftp addresses, true for the https one. That last case
    // shows the opener does not simply refuse everything.
    EXPECT_EQ(fakes.UrlOpener().Requests()[0].handed, engine::IsWebUrl(url));
  }
}

}  // namespace
