/*
 * A key press switches a canvas with three ad buttons on or off. The canvas is built the first
 * time it is to be shown, kept in _panel and from then on only activated or deactivated. Each
 * button ends in one of the Show methods, which look up the ad singleton at the moment of the
 * press and do nothing when there is none.
 */
#include "ads/TestAdmobController.h"

#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "platform/Log.h"
#include "platform/ui/Ui.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {
// Above the game's screens, below the full-screen ad view.
constexpr int kPanelSortingOrder = 30000;
}  // namespace

void TestAdmobController::ShowAds() {
  if (AdmobController* ads = AdmobController::Instance()) ads->Show(InterstitialType::Interstitial);
}

void TestAdmobController::ShowAdsStart() {
  if (AdmobController* ads = AdmobController::Instance()) ads->Show(InterstitialType::InterstitialStart);
}

void TestAdmobController::ShowReward() {
  AdmobRewardedAds* rewarded = AdmobRewardedAds::Instance();
  if (!rewarded) return;
  rewarded->ShowRewardedVideo([] { engine::Log::Info("RESULT: ANY"); }, [] { engine::Log::Info("RESULT: SUCCESS"); },
                              [] { engine::Log::Info("RESULT: FAILED"); }, [] { engine::Log::Info("RESULT: SKIP"); });
}

// A panel not built yet counts as hidden, so the first key press asks to show it and thereby
// builds it.
bool TestAdmobController::PanelVisible() const { return _panel && _panel->activeSelf(); }

void TestAdmobController::SetPanelVisible(bool visible) {
  // Hiding before the first show builds nothing.
  if (visible && !_panel) BuildPanel();
  if (_panel) _panel->SetActive(visible);
}

void TestAdmobController::Update() {
  if (engine::Input::GetKeyDown(kToggleKey)) SetPanelVisible(!PanelVisible());
}

void TestAdmobController::BuildPanel() {
  using namespace ui;
  engine::GameObject& canvasObject = engine::GameObject::Create("TestAdmobController", &gameObject(), false);
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>().sortingOrder = kPanelSortingOrder;

  engine::Image& back = Panel(canvasObject, "Back", At({0.5f, 0.5f}, {0, 0}, {560, 520}), palette::kPanel);
  engine::GameObject& panel = back.gameObject();
  Label(panel, "Title", At({0.5f, 1.0f}, {0, -60}, {520, 70}), "Ads test", 44, palette::kInk, true);
  struct Entry {
    const char* name;
    const char* text;
    void (TestAdmobController::*action)();
  };
  const Entry entries[] = {{"ShowAds", "Interstitial", &TestAdmobController::ShowAds},
                           {"ShowAdsStart", "Start interstitial", &TestAdmobController::ShowAdsStart},
                           {"ShowReward", "Rewarded video", &TestAdmobController::ShowReward}};
  // Rows sit at 80, -50 and -180 from the panel's centre: buttons 100 high with gaps of 30. A
  // fourth row at -310 would fall outside the panel, whose lower edge is at -260.
  float y = 80;
  engine::Ref<TestAdmobController> self(this);
  for (const Entry& e : entries) {
    engine::Button& button = TextButton(panel, e.name, At({0.5f, 0.5f}, {0, y}, {460, 100}), e.text, palette::kPrimary, 38);
    // The action is copied into the listener because the entries array ends with this function;
    // the reference to the component is tested before each call.
    button.onClick.AddListener([self, action = e.action] {
      if (self) (self.get()->*action)();
    });
    y -= 130;
  }
  _panel = &canvasObject;
}

}  // namespace kelvano
