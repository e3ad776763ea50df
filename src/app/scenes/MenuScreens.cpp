#include "app/scenes/MenuScreens.h"

#include <string>

#include "game/ParticleBurst.h"
#include "platform/Templates.h"
#include "platform/services/Services.h"
#include "platform/ui/Ui.h"
#include "shop/ScreenShopSkin.h"
#include "shop/PopitSkin.h"
#include "shop/ShopItem.h"
#include "ui/GUIController.h"
#include "ui/LeftHandMirror.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/ScreenMessageExit.h"
#include "ui/ScreenSetting.h"

namespace kelvano {
namespace {
using namespace ui;
using engine::GameObject;

constexpr engine::Color kSocket{0.20f, 0.13f, 0.33f, 0.22f};  // an unlit bubble's place
constexpr engine::Color kTrack{0.86f, 0.83f, 0.92f, 1};       // switch track
constexpr engine::Color kKnobOff{0.62f, 0.58f, 0.72f, 1};
constexpr engine::Color kTile{1, 1, 1, 1};
constexpr engine::Color kWallet{0.20f, 0.13f, 0.33f, 0.55f};  // the balance's pill over the sky

const engine::AudioClip kOpen{"popup_open"};
const engine::AudioClip kFireworks{"fireworks"};

// The bubbles of a bar light in the colours of a pop-it, left to right.
const auto& kBubbleColors = palette::kPopColors;

// A shop tile previews its skin on three bubbles of these authored colours;
// its lock wears the skin's version of the first.
const glm::vec3 kPreviewColors[] = {{0.49f, 0.30f, 1.0f}, {1.0f, 0.42f, 0.45f}, {1.0f, 0.80f, 0.25f}};
// Must fit the grid in the shop builder: nine tiles in three columns make three rows, which fill
// its height exactly.
constexpr int kShopTiles = 9;
constexpr int kBarBubbles = 5;

// The switch's look; `toggle` is the control that flips it.
void Switch(GameObject& parent, const std::string& name, const Place& place, engine::Toggle& toggle) {
  engine::Image& track = Panel(parent, name, place, kTrack, place.size.y * 0.5f);
  track.raycastTarget = false;
  GameObject& o = track.gameObject();
  const float knob = place.size.y - 12;
  const float travel = (place.size.x - place.size.y) * 0.5f;
  engine::Image& on = Panel(o, "KnobOn", At({0.5f, 0.5f}, {travel, 0}, {knob, knob}), palette::kGood, 0);
  on.shape = engine::ShapeKind::Ellipse;
  on.raycastTarget = false;
  engine::Image& off = Panel(o, "KnobOff", At({0.5f, 0.5f}, {-travel, 0}, {knob, knob}), kKnobOff, 0);
  off.shape = engine::ShapeKind::Ellipse;
  off.raycastTarget = false;
  toggle.targetGraphic = &track;
  toggle.graphic = &on;
  toggle.offGraphic = &off;
}

// The settings' rows, laid from the top of the scrolled list down. A row is
// at least 101 units tall: 44 CSS pixels on the smallest phone the game is
// played on (360 x 640, less a notch and a home bar of 81).
constexpr float kListWidth = 600;
constexpr float kRowWidth = kListWidth - 24;  // clear of the scroll bar at the list's right
constexpr float kRowHeight = 104;
constexpr float kSliderHeight = 104;
constexpr float kRowGap = 8;

// A row's place in the list, `top` units down from the list's top.
Place RowAt(float top, float height) { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {0, height}}; }

// The icon of a row: one of the game's icons, or a short symbol in the row's ink.
void RowIcon(GameObject& row, const std::string& icon) {
  const Place at = At({0, 0.5f}, {50, 0}, {72, 72});
  if (icon.rfind("text:", 0) == 0) {
    Label(row, "Icon", at, icon.substr(5), 44, palette::kPrimary, true).raycastTarget = false;
    return;
  }
  Icon(row, "Icon", at, icon, palette::kPrimary).raycastTarget = false;
}

// One switch row: an icon, its name and the switch. The whole row is the
// switch's target: a finger on the name flips it as well as one on the knob.
engine::Toggle& SettingRow(GameObject& list, const std::string& name, float& top, const std::string& icon,
                           const char* key) {
  engine::Image& row = Panel(list, name, RowAt(top, kRowHeight), {0, 0, 0, 0}, 0);
  top += kRowHeight + kRowGap;
  row.raycastTarget = true;
  GameObject& r = row.gameObject();
  RowIcon(r, icon);
  // Between the icon and the switch; a long name takes two lines, then shrinks.
  engine::Text& label =
      Label(r, "Label", {{0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-280, -8}}, LocalText(key), 42, palette::kInk, true);
  label.alignment = engine::TextAlign::Left;
  label.raycastTarget = false;
  engine::Toggle& toggle = r.AddComponent<engine::Toggle>();
  Switch(r, "Switch", At({1, 0.5f}, {-86, 0}, {144, 72}), toggle);
  return toggle;
}

// A level under its switch row: a track with the level filled in and a knob.
// The slider's own rectangle, the whole strip, takes the finger.
engine::Slider& VolumeSlider(GameObject& list, const std::string& name, float& top) {
  engine::Image& strip = Panel(list, name, RowAt(top, kSliderHeight), {0, 0, 0, 0}, 0);
  top += kSliderHeight + kRowGap;
  strip.raycastTarget = true;
  GameObject& s = strip.gameObject();
  engine::Slider& slider = s.AddComponent<engine::Slider>();
  slider.transition = engine::Transition::None;
  // From under the row's name to under its switch's far end.
  engine::Image& track = Panel(s, "Track", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {30, 0}, {-180, 18}}, kTrack, 9);
  track.raycastTarget = false;
  engine::Image& fill =
      Panel(track.gameObject(), "Fill", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, palette::kPrimary, 9);
  fill.raycastTarget = false;
  engine::Image& knob = Panel(track.gameObject(), "Handle", At({0, 0.5f}, {0, 0}, {52, 52}), palette::kPrimary, 0);
  knob.shape = engine::ShapeKind::Ellipse;
  knob.raycastTarget = false;
  slider.track = &engine::RectTransform::Of(track.gameObject());
  slider.fill = &engine::RectTransform::Of(fill.gameObject());
  slider.handle = &engine::RectTransform::Of(knob.gameObject());
  return slider;
}

GameObject& BuildScreenFakeLoading(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenFakeLoading");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  // Covers the level while it is being built, and takes every press meanwhile.
  Panel(root, "Background", Backdrop(), palette::kSky, 0).raycastTarget = true;
  engine::Image& card = Panel(root, "Card", At({0.5f, 0.5f}, {0, 0}, {600, 300}), palette::kPanel, 48);
  card.raycastTarget = false;
  Label(card.gameObject(), "LoadingText", At({0.5f, 1}, {0, -80}, {540, 90}), LocalText("loading_text"), 54,
        palette::kPrimary, true);
  auto bubbles = BuildBubbleRow(card.gameObject(), At({0.5f, 0}, {0, 95}, {520, 100}), kBarBubbles);

  ScreenFakeLoading& screen = root.AddComponent<ScreenFakeLoading>();
  // Above the menu panel and the top bar, under the exit question.
  screen.guiLayer = ScreenLayer::Popup;
  screen.appearEffect = GUIScreen::EffectType::None;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen._bubbleItems = std::move(bubbles);
  root.SetActive(true);
  return root;
}

GameObject& BuildScreenSetting(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenSetting");
  Shade(root);
  // As tall as the screen allows, clear of the coin bar above and the banner below.
  engine::Image& panel =
      Panel(root, "Panel", {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {kListWidth + 40, -280}}, palette::kPanel, 48);
  GameObject& p = panel.gameObject();
  // No wider than the room the close button leaves: a long title shrinks rather than run under it.
  Label(p, "TitleText", At({0.5f, 1}, {-20, -80}, {340, 90}), LocalText("settings_title"), 56, palette::kPrimary, true);
  engine::Button& close = RoundButton(p, "CloseButton", At({1, 1}, {-66, -66}, {104, 104}), "close", palette::kWarn);

  // The rows scroll in the window below the title; a press between rows still drags the list.
  engine::Image& window = Panel(p, "List", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-40, -180}}, {0, 0, 0, 0}, 0);
  window.raycastTarget = true;
  GameObject& w = window.gameObject();
  engine::ScrollRect& scroll = w.AddComponent<engine::ScrollRect>();
  GameObject& list = UiNode(w, "Content", {{0, 1}, {1, 1}, {0, 1}, {0, 0}, {kRowWidth - kListWidth, 0}});
  engine::Image& bar = Panel(w, "Scrollbar", At({1, 1}, {0, 0}, {10, 100}), kKnobOff, 5);
  bar.raycastTarget = false;
  scroll.content = &engine::RectTransform::Of(list);
  scroll.scrollbar = &engine::RectTransform::Of(bar.gameObject());

  ScreenSetting& screen = root.AddComponent<ScreenSetting>();
  float top = 4;
  screen._soundToggle = &SettingRow(list, "SoundRow", top, "sound", "settings_sound");
  screen._soundSlider = &VolumeSlider(list, "SoundLevel", top);
  screen._musicToggle = &SettingRow(list, "MusicRow", top, "music", "settings_music");
  screen._musicSlider = &VolumeSlider(list, "MusicLevel", top);

  // Haptics: the name over three choices, each a button of its own.
  engine::Image& head = Panel(list, "HapticsHeading", RowAt(top, 80), {0, 0, 0, 0}, 0);
  head.raycastTarget = false;
  top += 80;
  RowIcon(head.gameObject(), "vibration");
  engine::Text& name = Label(head.gameObject(), "Label", {{0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-110, -4}},
                             LocalText("settings_vibration"), 42, palette::kInk, true);
  name.alignment = engine::TextAlign::Left;
  GameObject& choices = UiNode(list, "HapticsRow", RowAt(top, kRowHeight + 4));
  top += kRowHeight + 4 + kRowGap * 2;
  const char* kChoiceKeys[] = {"settings_haptics_off", "settings_haptics_light", "settings_haptics_strong"};
  const char* kChoiceNames[] = {"HapticsOff", "HapticsLight", "HapticsStrong"};
  const float kChoiceWidth = (kRowWidth - 100 - 2 * 12) / 3;
  for (int i = 0; i < 3; ++i) {
    const float x = 100 + kChoiceWidth * 0.5f + static_cast<float>(i) * (kChoiceWidth + 12);
    engine::Image& face =
        Panel(choices, kChoiceNames[i], At({0, 0.5f}, {x, 0}, {kChoiceWidth, kRowHeight}), kTrack, 46);
    face.raycastTarget = true;
    engine::Button& button = face.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &face;
    engine::Text& word =
        Label(face.gameObject(), "Label", Fill(10), LocalText(kChoiceKeys[i]), 38, palette::kInk, true);
    word.raycastTarget = false;
    screen._hapticsButtons[static_cast<size_t>(i)] = &button;
    screen._hapticsFaces[static_cast<size_t>(i)] = &face;
    screen._hapticsLabels[static_cast<size_t>(i)] = &word;
  }

  screen._controlStripToggle = &SettingRow(list, "ControlStripRow", top, "rotate", "settings_row_control_strip");
  screen._relaxedSpeedToggle = &SettingRow(list, "RelaxedSpeedRow", top, "arrow_down", "settings_row_relaxed_speed");
  screen._colourSymbolsToggle = &SettingRow(list, "ColourSymbolsRow", top, "star", "settings_row_colour_symbols");
  screen._reducedMotionToggle = &SettingRow(list, "ReducedMotionRow", top, "text:~", "settings_row_reduced_motion");
  screen._leftHandToggle = &SettingRow(list, "LeftHandRow", top, "hand", "settings_row_left_hand");
  screen._largerTextToggle = &SettingRow(list, "LargerTextRow", top, "text:Aa", "settings_row_larger_text");
  engine::RectTransform::Of(list).sizeDelta.y = top;

  PopupEffects(screen, panel);
  screen._closeButton = &close;
  screen._scroll = &scroll;
  screen.buttonClickAudioClip = kClick;
  screen._chosenColor = palette::kPrimary;
  screen._chosenInk = palette::kWhite;
  screen._otherColor = kTrack;
  screen._otherInk = palette::kInk;
  root.SetActive(true);
  return root;
}

GameObject& BuildScreenMessageExit(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenMessageExit");
  // The whole dialog fades in; the game stops once it is fully there.
  auto& group = root.AddComponent<engine::CanvasGroup>();
  Shade(root);
  engine::Image& panel = Panel(root, "Panel", At({0.5f, 0.5f}, {0, 0}, {620, 470}), palette::kPanel, 48);
  GameObject& p = panel.gameObject();
  engine::Button& close = RoundButton(p, "CloseButton", At({1, 1}, {-66, -66}, {104, 104}), "close", palette::kWarn);
  // Below the close button's corner, so a question of three lines stays clear
  // of it also when larger text fills the box to its top.
  Label(p, "QuestionText", At({0.5f, 0.5f}, {0, 20}, {520, 170}), LocalText("exit_question"), 46, palette::kInk, true);
  engine::Button& yes =
      TextButton(p, "YesButton", At({0.5f, 0}, {-140, 100}, {230, 104}), LocalText("button_yes"), palette::kWarn, 48);
  engine::Button& no =
      TextButton(p, "NoButton", At({0.5f, 0}, {140, 100}, {230, 104}), LocalText("button_no"), palette::kGood, 48);

  ScreenMessageExit& screen = root.AddComponent<ScreenMessageExit>();
  screen.guiLayer = ScreenLayer::Message;
  screen.appearEffect = GUIScreen::EffectType::Alpha;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen.closeButton = &close;
  screen.yesButton = &yes;
  screen.noButton = &no;
  screen.buttonClickAudioClip = kClick;
  screen.openScreenAudioClip = kOpen;
  root.SetActive(true);
  return root;
}

// The colours a level would give a bubble of this base colour.
PopitColor AuthoredLike(glm::vec3 base) {
  // The highlight is the base moved 45% of the way to white, and the shadow is the base at 68%. A
  // red channel of 0.49 gives about 0.72 and 0.33. Alpha is set to 1 separately, so neither step
  // makes the colour see-through.
  PopitColor c;
  c._baseColor = glm::vec4(base, 1);
  c._hColor = glm::vec4(glm::mix(base, glm::vec3(1), 0.45f), 1);
  c._sColor = glm::vec4(base * 0.68f, 1);
  return c;
}

// Draws one bubble from the three colours of a look: base for the face, the other two for
// highlight and shadow. It takes no presses, so a tap on the preview goes to the tile under it.
engine::Image& PreviewBubble(GameObject& parent, const std::string& name, glm::vec2 at, const PopitColor& look) {
  engine::Image& bubble = Panel(parent, name, At({0.5f, 0.5f}, at, {70, 70}), look.BaseColor(), 0);
  bubble.shape = engine::ShapeKind::Bubble;
  bubble.highlight = look.HColor();
  bubble.shadow = look.SColor();
  bubble.raycastTarget = false;
  return bubble;
}

// Builds the tile for one skin index: a body that is also the button, a selection back, a
// three-bubble preview and a lock icon. The icon is added after the preview, so it is drawn over
// it. The tile's own position is left at zero because the grid's layout places it.
ShopItem& ShopTile(GameObject& grid, int index) {
  engine::Image& body = Panel(grid, "ShopItem" + std::to_string(index), At({0, 1}, {0, 0}, {180, 180}), kTile, 32);
  GameObject& o = body.gameObject();
  engine::Image& selected = Panel(o, "SelectedBack", Fill(8), palette::kSun, 26);
  selected.raycastTarget = false;
  // SkinOf can give null for an index, and the tile then previews the default skin instead of
  // failing.
  const PopitSkin* skin = ScreenShopSkin::SkinOf(index);
  const PopitSkin& look = skin ? *skin : DefaultPopitSkin();
  GameObject& preview = UiNode(o, "Preview", Fill(20));
  // One bubble above two. The lower pair has centres 72 apart and bubbles 70 wide, so they nearly
  // touch without overlapping.
  const glm::vec2 places[] = {{0, 28}, {-36, -30}, {36, -30}};
  for (int i = 0; i < 3; ++i)
    PreviewBubble(preview, "Bubble" + std::to_string(i + 1), places[i], look.Raised(AuthoredLike(kPreviewColors[i])));
  engine::Image& icon = Icon(o, "Icon", Fill(34), "lock", look.Raised(AuthoredLike(kPreviewColors[0])).BaseColor());
  engine::Button& button = o.AddComponent<engine::Button>();
  button.transition = engine::Transition::Scale;

  ShopItem& item = o.AddComponent<ShopItem>();
  item._selectButton = &button;
  item._selectedBackImage = &selected;
  item._iconImage = &icon;
  item._previewObject = &preview;
  return item;
}

// Bursts of stars, playing while the shop lights them.
GameObject& Fireworks(GameObject& root, const std::string& name, glm::vec2 anchor, glm::vec2 centre) {
  GameObject& burst = UiNode(root, name, At(anchor, centre, {260, 260}));
  auto& stars = burst.AddComponent<kelvano::ParticleBurst>();
  stars._style = kelvano::ParticleBurst::Style::Fireworks;
  stars._count = 14;
  stars._interval = 0.55f;
  stars._lifeTime = 1.1f;
  stars._speed = 420;
  stars._gravity = 120;
  stars._size = 40;
  stars._area = {70, 70, 0};
  stars._sprite = "star";
  stars._colors.assign(std::begin(kBubbleColors), std::end(kBubbleColors));
  // Starts switched off, so no stars fly when the shop is built. The shop screen receives both
  // bursts in _winObjects.
  burst.SetActive(false);
  return burst;
}

GameObject& BuildScreenShopSkin(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenShopSkin");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  Panel(root, "Background", Backdrop(), palette::kSky, 0).raycastTarget = true;
  engine::Image& rays = Icon(root, "BackRotate", At({0.5f, 0.5f}, {0, 70}, {1000, 1000}), "star", {1, 1, 1, 0.22f});
  Label(root, "TitleText", At({0.5f, 1}, {0, -110}, {460, 100}), LocalText("shop_title"), 66, palette::kWhite, true);
  engine::Button& close = RoundButton(root, "CloseButton", At({1, 1}, {-86, -110}, {104, 104}), "close", palette::kWarn);
  // The balance, where the top bar shows it on the other screens.
  engine::Image& wallet = Panel(root, "MoneyPanel", At({0, 1}, {114, -110}, {196, 76}), kWallet, 38);
  wallet.raycastTarget = false;
  // The shop's own top bar crosses over as the game's does.
  close.gameObject().AddComponent<LeftHandMirror>();
  wallet.gameObject().AddComponent<LeftHandMirror>();
  Icon(wallet.gameObject(), "Coin", At({0, 0.5f}, {40, 0}, {62, 62}), "coin");
  // Right of the coin: a balance as wide as "999K" keeps clear of it.
  engine::Text& money = Label(wallet.gameObject(), "MoneyText", At({0.5f, 0.5f}, {34, 0}, {112, 64}), "0", 40,
                              palette::kWhite, true);

  // One column from the top: the tiles under the title, the price and the
  // buttons under the tiles. A banner or a short landscape screen shortens the
  // screen from the bottom, so nothing anchored there can ride up into the tiles.
  GameObject& grid = UiNode(root, "Grid", At({0.5f, 1}, {0, -490}, {600, 600}));
  auto& layout = grid.AddComponent<engine::GridLayoutGroup>();
  layout.cellSize = {180, 180};
  layout.spacing = {30, 30};
  layout.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = 3;
  layout.childAlignment = engine::ChildAlignment::MiddleCenter;
  std::vector<engine::Ref<ShopItem>> tiles;
  for (int i = 0; i < kShopTiles; ++i) tiles.emplace_back(&ShopTile(grid, i));

  Label(root, "UnlockText", At({0.5f, 1}, {-150, -838}, {300, 60}), LocalText("button_unlock"), 40, palette::kWhite,
        true);
  engine::Image& buyBody = Panel(root, "BuyButton", At({0.5f, 1}, {-150, -936}, {280, 112}), palette::kPrimary, 56);
  engine::Image& buyIcon = Icon(buyBody.gameObject(), "Icon", At({0, 0.5f}, {62, 0}, {76, 76}), "coin");
  engine::Text& cost =
      Label(buyBody.gameObject(), "CostText", At({0.5f, 0.5f}, {38, 0}, {170, 90}), "", 52, palette::kWhite, true);
  cost.raycastTarget = false;
  engine::Button& buy = buyBody.gameObject().AddComponent<engine::Button>();
  // The icon is the button's look (coin or lock); a press shrinks the whole button.
  buy.targetGraphic = &buyIcon;
  buy.transition = engine::Transition::Scale;
  // Fades the button out once there is nothing left to unlock.
  buyBody.gameObject().AddComponent<engine::CanvasGroup>();

  engine::Button& ads = TextButton(root, "BuyAdsButton", At({0.5f, 1}, {150, -936}, {280, 112}),
                                   LocalText("button_watch"), palette::kGood, 46);
  ads.gameObject().AddComponent<engine::CanvasGroup>();

  std::vector<engine::Ref<GameObject>> fireworks;
  fireworks.emplace_back(&Fireworks(root, "FireworksLeft", {0, 1}, {140, -150}));
  fireworks.emplace_back(&Fireworks(root, "FireworksRight", {1, 1}, {-200, -150}));

  ScreenShopSkin& screen = root.AddComponent<ScreenShopSkin>();
  screen.guiLayer = ScreenLayer::Popup;
  screen.appearEffect = GUIScreen::EffectType::Alpha;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen._shopItems = tiles;
  screen._speedRotate = 0.25f;
  screen._backRotateTransform = &rays.gameObject();
  screen._closeButton = &close;
  screen._buyButton = &buy;
  screen._buyAdsButton = &ads;
  screen._canBuySprite = "coin";
  screen._nonBuySprite = "lock";
  screen._unlockTileSprite = "star";
  screen._lockTileSprite = "lock";
  screen._moneyViewer.moneyText = &money;
  screen._winObjects = fireworks;
  screen.buttonClickAudioClip = kClick;
  screen._fireworksAudioClip = kFireworks;
  screen._costText = &cost;
  root.SetActive(true);
  return root;
}

}  // namespace

// Splits the width into equal cells and centres one socket in each, with the bubble as its child.
// A bubble can thus be hidden while its socket stays in view. The width is divided by count, so
// count must be at least 1, and place needs a fixed size.
std::vector<engine::Ref<engine::Image>> BuildBubbleRow(GameObject& parent, const Place& place, int count) {
  GameObject& row = UiNode(parent, "Bubbles", place);
  std::vector<engine::Ref<engine::Image>> bubbles;
  const float cell = place.size.x / static_cast<float>(count);
  // The smaller of cell width and row height sets the size, so the circles fit both ways. Five
  // bubbles in 520 by 100 get cells of 104 and a side of 100 * 0.82 = 82.
  const float side = std::min(cell, place.size.y) * 0.82f;
  for (int i = 0; i < count; ++i) {
    // Cell centres are counted from the row's middle. With five cells of 104 the first is at 52 -
    // 260 = -208 and the last at 468 - 260 = 208.
    const glm::vec2 at{(static_cast<float>(i) + 0.5f) * cell - place.size.x * 0.5f, 0};
    engine::Image& socket =
        Panel(row, "Socket" + std::to_string(i + 1), At({0.5f, 0.5f}, at, {side, side}), kSocket, 0);
    socket.shape = engine::ShapeKind::Ellipse;
    socket.raycastTarget = false;
    // Colours repeat after six, so a seventh bubble would look like the first. The palette must
    // hold at least six entries.
    engine::Image& bubble = Panel(socket.gameObject(), "Bubble", Fill(), kBubbleColors[i % 6], 0);
    bubble.shape = engine::ShapeKind::Bubble;
    bubble.highlight = {1, 1, 1, 0.55f};
    bubble.shadow = {0, 0, 0, 0.22f};
    bubble.raycastTarget = false;
    bubbles.emplace_back(&bubble);
  }
  return bubbles;
}

engine::Button& AddMenuOpeners(GameObject& menuRoot) {
  GameObject& strip = UiNode(menuRoot, "MenuOpeners", At({1, 1}, {-86, -234}, {112, 388}));
  // Under the home button's corner of the top bar, so it crosses over with it.
  strip.AddComponent<LeftHandMirror>();
  engine::Button& settings =
      RoundButton(strip, "SettingsButton", At({0.5f, 1}, {0, -56}, {112, 112}), "gear", palette::kPrimary);
  engine::Button& shop = RoundButton(strip, "ShopButton", At({0.5f, 0.5f}, {0, 0}, {112, 112}), "bag", palette::kSun);
  engine::Button& map = RoundButton(strip, "MapButton", At({0.5f, 0}, {0, 56}, {112, 112}), "map", palette::kGood);
  settings.onClick.AddListener([] {
    engine::Services::Audio().Play(kClick);
    GUIController::Instance().ShowScreen<ScreenSetting>(false);
  });
  shop.onClick.AddListener([] {
    engine::Services::Audio().Play(kClick);
    GUIController::Instance().ShowScreen<ScreenShopSkin>(false);
  });
  return map;
}

// Passes the functions themselves, so no screen is built here. The names must match those the
// screens are looked up by, and this has to run before the first of them is asked for.
void RegisterMenuScreenTemplates() {
  engine::Templates::Register("ScreenFakeLoading", BuildScreenFakeLoading);
  engine::Templates::Register("ScreenSetting", BuildScreenSetting);
  engine::Templates::Register("ScreenMessageExit", BuildScreenMessageExit);
  engine::Templates::Register("ScreenShopSkin", BuildScreenShopSkin);
}

}  // namespace kelvano
