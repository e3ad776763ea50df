#include "app/scenes/MapScreens.h"

#include <iterator>
#include <string>

#include "app/scenes/GameContent.h"
#include "game/ScreenLevelMap.h"
#include "localization/DLocalizationManager.h"
#include "platform/Templates.h"
#include "ui/LeftHandMirror.h"
#include "ui/LevelMapNode.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {
using namespace ui;
using engine::GameObject;

// Enough stops to fill the tallest view with one spare at either end.
constexpr int kPoolNodes = 9;
constexpr int kPathDots = 3;
constexpr float kBubble = 132;
constexpr float kHeader = 230;
constexpr float kFooter = 150;

constexpr engine::Color kRing{1, 1, 1, 0.55f};
// An unearned star: the ink, strong enough to read on the sky (about 3.8:1).
constexpr engine::Color kStarOff{0.20f, 0.13f, 0.33f, 0.7f};

LevelMapNode& BuildNode(GameObject& viewport, int index) {
  GameObject& o = UiNode(viewport, "Stop" + std::to_string(index), {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {kBubble, kBubble}});
  LevelMapNode& node = o.AddComponent<LevelMapNode>();
  // The path's dots first, so that the bubbles are drawn over them.
  for (int i = 0; i < kPathDots; ++i) {
    engine::Image& dot = Panel(o, "PathDot" + std::to_string(i + 1), At({0.5f, 0.5f}, {0, 0}, {26, 26}), kRing, 0);
    dot.shape = engine::ShapeKind::Ellipse;
    dot.raycastTarget = false;
    node._pathDots.emplace_back(&dot);
  }
  engine::Image& ring = Panel(o, "Ring", At({0.5f, 0.5f}, {0, 0}, {kBubble + 44, kBubble + 44}), kRing, 0);
  ring.shape = engine::ShapeKind::Ellipse;
  ring.raycastTarget = false;

  // The bubble is the button: its whole round face takes the tap.
  engine::Image& bubble = Panel(o, "Bubble", Fill(), palette::kGood, 0);
  bubble.shape = engine::ShapeKind::Bubble;
  bubble.highlight = {1, 1, 1, 0.55f};
  bubble.shadow = {0, 0, 0, 0.22f};
  engine::Text& number = Label(bubble.gameObject(), "Number", Fill(10), "1", 56, palette::kWhite, true);
  number.raycastTarget = false;
  engine::Image& lock = Icon(bubble.gameObject(), "Lock", At({1, 0}, {-16, 16}, {52, 52}), "lock", palette::kInk);
  engine::Button& button = bubble.gameObject().AddComponent<engine::Button>();
  button.transition = engine::Transition::Scale;

  // The toy's name under the stars, on a pill of its own so the path's dots do not cross it.
  engine::Image& namePill = Panel(o, "NamePill", At({0.5f, 0.5f}, {0, -112}, {230, 40}), {1, 1, 1, 0.82f}, 20);
  namePill.raycastTarget = false;
  engine::Text& name = Label(namePill.gameObject(), "Name", Fill(4), "", 26, palette::kInk, true);
  name.raycastTarget = false;

  // Three small stars in an arc over the bubble's lower rim, the middle one lowest.
  const glm::vec2 starAt[] = {{-44, -58}, {0, -70}, {44, -58}};
  for (int i = 0; i < LevelProgress::kMaxStars; ++i) {
    engine::Image& star =
        Icon(o, "Star" + std::to_string(i + 1), At({0.5f, 0.5f}, starAt[i], {46, 46}), "star", palette::kSun);
    node._starImages[static_cast<size_t>(i)] = &star;
  }

  node._button = &button;
  node._bubbleImage = &bubble;
  node._ringImage = &ring;
  node._numberText = &number;
  node._nameText = &name;
  node._namePanel = &namePill.gameObject();
  node._lockImage = &lock;
  return node;
}

GameObject& BuildScreenLevelMap(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenLevelMap");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  Panel(root, "Background", Backdrop(), palette::kSky, 0).raycastTarget = true;

  // The path scrolls under the title bar, which is drawn after it and takes
  // the presses over it.
  GameObject& view =
      UiNode(root, "Viewport", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (kFooter - kHeader) / 2}, {0, -kHeader - kFooter}});
  engine::Image& viewBack = view.AddComponent<engine::Image>();
  viewBack.color = {0, 0, 0, 0};
  viewBack.raycastTarget = true;
  std::vector<engine::Ref<LevelMapNode>> nodes;
  for (int i = 0; i < kPoolNodes; ++i) nodes.emplace_back(&BuildNode(view, i));

  engine::Image& header =
      Panel(root, "Header", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kHeader}}, palette::kSky, 0);
  header.raycastTarget = true;
  // A soft edge where the path slides under the bar.
  Panel(header.gameObject(), "Edge", {{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, 14}}, {0.20f, 0.13f, 0.33f, 0.10f}, 0)
      .raycastTarget = false;
  Label(header.gameObject(), "TitleText", At({0.5f, 1}, {0, -110}, {460, 100}),
        DLocalizationManager::Instance().GetLocalText("map_title"), 66, palette::kWhite, true);
  engine::Button& close =
      RoundButton(header.gameObject(), "CloseButton", At({1, 1}, {-86, -110}, {104, 104}), "close", palette::kWarn);
  close.gameObject().AddComponent<LeftHandMirror>();

  // The player's own levels, on a bar along the bottom over the path.
  engine::Image& bar = Panel(root, "FooterBar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kFooter}}, palette::kSky, 0);
  bar.raycastTarget = true;
  Panel(bar.gameObject(), "Edge", {{0, 1}, {1, 1}, {0.5f, 0}, {0, 0}, {0, 14}}, {0.20f, 0.13f, 0.33f, 0.10f}, 0)
      .raycastTarget = false;
  engine::Button& draw = TextButton(bar.gameObject(), "DrawButton", At({0.5f, 0.5f}, {-165, 0}, {300, 104}),
                                    DLocalizationManager::Instance().GetLocalText("map_draw"), palette::kGood, 40);
  engine::Button& mine =
      TextButton(bar.gameObject(), "MyLevelsButton", At({0.5f, 0.5f}, {165, 0}, {300, 104}),
                 DLocalizationManager::Instance().GetLocalText("mylevels_title"), palette::kPrimary, 40);

  ScreenLevelMap& screen = root.AddComponent<ScreenLevelMap>();
  screen._drawButton = &draw;
  screen._myLevelsButton = &mine;
  screen.guiLayer = ScreenLayer::Popup;
  screen.appearEffect = GUIScreen::EffectType::Alpha;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen._closeButton = &close;
  screen._viewport = &engine::RectTransform::Of(view);
  screen._nodes = nodes;
  const GameContent& content = GameContent::Get();
  screen._levelConfig = content.levelsLoaded ? &content.levels : nullptr;
  screen._playedColors.assign(std::begin(palette::kPopColors), std::end(palette::kPopColors));
  screen._nextColor = palette::kGood;
  screen._lockedColor = palette::kMuted;
  screen._starOnColor = palette::kSun;
  screen._starOffColor = kStarOff;
  screen._pathColor = palette::kWhite;
  screen._lockedPathColor = {1, 1, 1, 0.45f};
  screen._lockedKey = "map_locked";
  screen._buttonClickAudioClip = engine::AudioClip{"button_click"};
  screen._lockedAudioClip = engine::AudioClip{"level_defeat"};
  root.SetActive(true);
  return root;
}

}  // namespace

void RegisterMapScreenTemplates() { engine::Templates::Register("ScreenLevelMap", BuildScreenLevelMap); }

}  // namespace kelvano
