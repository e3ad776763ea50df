// The first scene: the privacy-policy gate. On a first launch it shows a cream
// window with the header, the policy sentence with its blue link and an OK
// button; once accepted it hands over to the game scene straight away. The
// back key asks before quitting, as everywhere in the game.
#include <string>

#include "app/scenes/SceneBuilders.h"
#include "localization/DTextSource.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Ui.h"
#include "policy/LinkOpener.h"
#include "policy/PolicyManager.h"
#include "policy/PolicyView.h"
#include "policy/PolicyWindow.h"
#include "ui/GUIController.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {

using engine::GameObject;
using namespace ui;

// The manager is given this address as its link; the window's text objects are built without it.
constexpr const char* kPolicyUrl = "https://lanternfoxplay.com/privacy-policy";

// Ink is only the starting colour: the reference returned lets a caller change it, as the OK label
// does when it turns white.
engine::RichText& RichLabel(GameObject& parent, const std::string& name, const Place& place, float fontSize,
                            bool bold) {
  engine::RichText& t = UiNode(parent, name, place).AddComponent<engine::RichText>();
  t.fontSize = fontSize;
  t.color = palette::kInk;
  t.bold = bold;
  return t;
}

// One layout of the window; `size` is the panel's, the rest follows from it.
PolicyWindow& BuildWindow(GameObject& parent, const std::string& name, glm::vec2 size) {
  GameObject& root = UiNode(parent, name, Fill());
  root.SetActive(false);
  engine::Image& panel = Panel(root, "Window", At({0.5f, 0.5f}, {0, 0}, size), palette::kPanel, 48);
  panel.raycastTarget = true;
  GameObject& p = panel.gameObject();

  engine::RichText& header = RichLabel(p, "HeaderText", At({0.5f, 1}, {0, -80}, {size.x - 80, 90}), 58, true);
  // The main text takes presses so the link inside it can be tapped.
  engine::RichText& main = RichLabel(p, "MainText", At({0.5f, 0.5f}, {0, 10}, {size.x - 100, size.y - 360}), 40,
                                     false);
  main.raycastTarget = true;
  // The link is a few words of body text: its tap box is a fingertip's.
  main.linkMinTapUnits = 110;
  main.gameObject().AddComponent<LinkOpener>();

  engine::Image& body = Panel(p, "OkButton", At({0.5f, 0}, {0, 100}, {300, 110}), palette::kGood, 55);
  engine::Button& ok = body.gameObject().AddComponent<engine::Button>();
  engine::RichText& okText = RichLabel(body.gameObject(), "Text", Fill(8), 48, true);
  okText.color = palette::kWhite;

  auto& window = root.AddComponent<PolicyWindow>();
  window.windowImage = &panel;
  window.headerText = &header;
  window.mainText = &main;
  window.okButton = &ok;
  window.okText = &okText;
  return window;
}

std::vector<PolicyViewStyle> Styles() {
  // The one entry is tagged Dark, the same type the manager is given below, so a change to either
  // needs the other to follow.
  PolicyViewStyle dark;
  dark.typeStyle = PolicyTypeStyleEnum::Dark;
  dark.headerTextColor = palette::kPrimary;
  dark.mainTextColor = palette::kInk;
  dark.okTextColor = palette::kWhite;
  return {dark};
}

}  // namespace

void BuildPolicyScene(engine::Scene&) {
  GameObject& sourceObject = GameObject::Create("PolicyTextSource", nullptr, false);
  auto& source = sourceObject.AddComponent<DTextSource>();
  source.resource = "PolicyLocalization";
  sourceObject.SetActive(true);

  GameObject& canvasObject = GameObject::Create("Canvas", nullptr, false);
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  Panel(canvasObject, "Background", Fill(), palette::kSky, 0).raycastTarget = true;
  GameObject& content = UiNode(canvasObject, "Content", Fill());
  auto& fade = content.AddComponent<engine::CanvasGroup>();
  fade.alpha = 0;
  PolicyWindow& portrait = BuildWindow(content, "WindowPortrait", {620, 760});
  PolicyWindow& landscape = BuildWindow(content, "WindowLandscape", {1000, 560});

  auto& view = canvasObject.AddComponent<PolicyView>();
  view.windowLandscape = &landscape;
  view.windowPortrait = &portrait;
  view.transitionCanvas = &fade;
  view.transitionsDuration = 0.35f;

  const glm::vec2 screen = engine::Engine::Current()->ScreenSize();
  GameObject& gate = GameObject::Create("PolicyManager", nullptr, false);
  auto& manager = gate.AddComponent<PolicyManager>();
  manager.textSource = &source;
  manager.view = &view;
  manager.viewOrientation = screen.x > screen.y ? PolicyViewOrientation::Landscape : PolicyViewOrientation::Portrait;
  manager.urlLink = kPolicyUrl;
  manager.typeStyle = PolicyTypeStyleEnum::Dark;
  manager.styles = Styles();

  canvasObject.SetActive(true);
  gate.SetActive(true);

  // The back key asks before quitting here as on every screen of the game: the
  // quit question on a canvas of its own, made after the gate's and so above it.
  GUIController& questions = BuildScreenCanvas({"ScreenMessageExit"});
  questions.gameObject().SetActive(true);
}

}  // namespace kelvano
