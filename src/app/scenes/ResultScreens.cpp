/*
 * Builds the menu, the top bar, the win and fail screens, the two second-chance offers and the
 * toast as object trees in code, and hands each builder to the template registry. The builders
 * share one path: make a root, hang the widgets under it, add the component that drives them, give
 * it the addresses of those widgets with its keys and sounds, and activate the root last. That
 * order matters, because a component that wakes with its root must find its fields already filled.
 * Layout is fixed here; texts built empty or as "0" are left for the component to write.
 */
#include "app/scenes/ResultScreens.h"

#include <type_traits>

#include "app/scenes/MenuScreens.h"
#include "game/ScreenExtraLife.h"
#include "game/ScreenExtraTime.h"
#include "game/ScreenFail.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "platform/Templates.h"
#include "ui/CustomToast.h"
#include "ui/LeftHandMirror.h"
#include "ui/ScreenTop.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {
using namespace ui;
using engine::GameObject;

using palette::kMuted;
constexpr engine::Color kBarInk{0.20f, 0.13f, 0.33f, 0.78f};  // the coin pill
constexpr engine::Color kToastInk{0.14f, 0.09f, 0.24f, 0.92f};

// A round badge with an icon, half over the top edge of a pop-up panel.
void Badge(GameObject& panel, const std::string& icon, engine::Color color) {
  // The anchor is the middle of the panel's top edge with no offset, so 85 of the 170 units stand
  // above the edge and 85 below it. A title under a badge has to start lower than that.
  engine::Image& disc = Panel(panel, "Badge", At({0.5f, 1}, {0, 0}, {170, 170}), color, 0);
  disc.shape = engine::ShapeKind::Ellipse;
  Icon(disc.gameObject(), "Icon", Fill(36), icon);
}

// The canvas group on the root is what the two Alpha effects set below work on, so it must be
// handed over as canvasGroup along with them.
GameObject& BuildScreenMenu(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenMenu");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  // Over the empty top of the board: the toy waits at its foot.
  engine::Button& play = TextButton(root, "PlayButton", At({0.5f, 0.5f}, {-20, 130}, {440, 140}),
                                    LocalText("button_play_level"), palette::kGood, 56);
  // Overlaps the button's lower right corner: the button spans x -240 to 200 and y 60 to 200 from
  // the centre, the hand x 105 to 235 and y -25 to 105. Move the two together.
  Icon(root, "Hand", At({0.5f, 0.5f}, {170, 40}, {130, 130}), "hand");
  // The settings dialog and the shop are opened from the menu.
  engine::Button& map = AddMenuOpeners(root);

  // Today's puzzle: under the coins, as the openers hang under the settings on
  // the other side; a badge counts the streak, a star marks today's as won.
  engine::Button& daily =
      RoundButton(root, "DailyButton", At({0, 1}, {86, -234}, {112, 112}), "calendar", palette::kWarn);
  // Hangs just below the button: centred 22 under its bottom edge and 44 high, it reaches from the
  // edge down to 44.
  Label(daily.gameObject(), "DailyText", At({0.5f, 0}, {0, -22}, {150, 44}),
                                   LocalText("daily_button"), 30, palette::kInk, true);
  // The badge sits on the right corner and the star mark on the left one, so both can show at
  // once. Neither is a raycast target, which leaves a press on them to the daily button
  // underneath.
  engine::Image& streak = Panel(daily.gameObject(), "StreakBadge", At({1, 1}, {-8, -8}, {54, 54}), palette::kSun, 0);
  streak.shape = engine::ShapeKind::Ellipse;
  streak.raycastTarget = false;
  engine::Text& streakText = Label(streak.gameObject(), "StreakText", Fill(), "0", 30, palette::kInk, true);
  engine::Image& done = Panel(daily.gameObject(), "DoneMark", At({0, 1}, {8, -8}, {54, 54}), palette::kGood, 0);
  done.shape = engine::ShapeKind::Ellipse;
  done.raycastTarget = false;
  Icon(done.gameObject(), "Star", Fill(8), "star");
  // Both marks start hidden, so a menu with no streak and no win today shows a bare button until
  // the screen turns one on.
  streak.gameObject().SetActive(false);
  done.gameObject().SetActive(false);

  ScreenMenu& screen = root.AddComponent<ScreenMenu>();
  screen._dailyButton = &daily;
  screen._dailyStreakBadge = &streak.gameObject();
  screen._dailyStreakText = &streakText;
  screen._dailyDoneMark = &done.gameObject();
  screen.guiLayer = ScreenLayer::Main;
  screen.appearEffect = GUIScreen::EffectType::Alpha;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen._playButton = &play;
  // TextButton returns only the button, so its label is fetched from the children. A second text
  // added under this button could be picked up instead.
  screen._playText = play.gameObject().GetComponentInChildren<engine::Text>(true);
  screen._mapButton = &map;
  screen._buttonClickAudioClip = kClick;
  root.SetActive(true);
  return root;
}

GameObject& BuildScreenTop(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenTop");
  // Left of the play screen's level label, on the row it shares with the restart button.
  engine::Image& pill = Panel(root, "MoneyPanel", At({0, 1}, {114, -96}, {196, 76}), kBarInk, 38);
  pill.raycastTarget = false;
  pill.gameObject().AddComponent<LeftHandMirror>();
  // The coin covers 9 to 71 of the pill's 196 units. The money label is centred at 98 + 34 = 132
  // and 112 wide, so it covers 76 to 188: 5 units clear of the coin and 8 of the right end.
  Icon(pill.gameObject(), "Coin", At({0, 0.5f}, {40, 0}, {62, 62}), "coin");
  // Right of the coin: a balance as wide as "999K" keeps clear of it.
  engine::Text& money = Label(pill.gameObject(), "MoneyText", At({0.5f, 0.5f}, {34, 0}, {112, 64}), "0", 40,
                              palette::kWhite, true);

  ScreenTop& screen = root.AddComponent<ScreenTop>();
  screen.guiLayer = ScreenLayer::Top;
  // A bar that is always there should not take the back key from the screen under it.
  screen.ignoreLastScreen = true;
  // The viewer is a part of the screen itself, not a component of its own, so it is set up in
  // place here.
  screen._moneyViewer.moneyText = &money;
  screen._moneyViewer._isFastCounter = false;
  root.SetActive(true);
  return root;
}

GameObject& BuildScreenWin(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenWin");
  Shade(root);
  engine::Image& panel = Panel(root, "Panel", At({0.5f, 0.5f}, {0, 0}, {600, 760}), palette::kPanel, 48);
  GameObject& p = panel.gameObject();
  // Unearned stars stay as grey outlines of what could have been.
  engine::Image& starLeft = Icon(p, "StarLeft", At({0.5f, 1}, {-150, -30}, {130, 130}), "star", kMuted);
  // The middle star is larger and stands higher than its neighbours: 170 against 130 units,
  // centred 10 above the panel's edge instead of 30 below it.
  engine::Image& starMiddle = Icon(p, "StarMiddle", At({0.5f, 1}, {0, 10}, {170, 170}), "star", kMuted);
  engine::Image& starRight = Icon(p, "StarRight", At({0.5f, 1}, {150, -30}, {130, 130}), "star", kMuted);
  engine::Text& title = Label(p, "TitleText", At({0.5f, 1}, {0, -220}, {540, 150}), "", 54, palette::kPrimary, true);
  engine::Text& levelName =
      Label(p, "LevelNameText", At({0.5f, 0.5f}, {0, 62}, {540, 56}), "", 40, palette::kInk, false);

  // Spans y -105 to 25 around the panel's centre. The level name above ends at 34 and the stars
  // rule below starts at -115, so a taller pill would run into them.
  engine::Image& reward = Panel(p, "Reward", At({0.5f, 0.5f}, {0, -40}, {340, 130}), {1.0f, 0.90f, 0.62f, 1}, 65);
  reward.raycastTarget = false;
  Icon(reward.gameObject(), "Coin", At({0, 0.5f}, {75, 0}, {96, 96}), "coin");
  engine::Text& addMoney =
      Label(reward.gameObject(), "AddMoneyText", At({0.5f, 0.5f}, {45, 0}, {200, 110}), "0", 64, palette::kInk, true);

  // Takes the very place of the reward pill, same centre and height, so only one of the two may be
  // visible. It starts hidden and the reward starts shown.
  engine::Text& best =
      Label(p, "ReplayText", At({0.5f, 0.5f}, {0, -40}, {540, 130}), "", 40, palette::kInk, true);
  best.gameObject().SetActive(false);

  // What the stars count, under the reward.
  engine::Text& starsRule =
      Label(p, "StarsText", At({0.5f, 0.5f}, {0, -150}, {540, 70}), LocalText("win_stars_rule"), 30, palette::kInk);

  engine::Button& next =
      TextButton(p, "NextLevelButton", At({0.5f, 0}, {0, 120}, {420, 124}), LocalText("button_next"),
                 palette::kGood, 54);

  ScreenWin& screen = root.AddComponent<ScreenWin>();
  PopupEffects(screen, panel);
  screen._addMoneyText = &addMoney;
  screen._titleText = &title;
  screen._levelNameText = &levelName;
  screen._starsRuleText = &starsRule;
  screen._nextLevelButton = &next;
  screen._keyTitleWin = "title_win";
  screen._buttonClickAudioClip = kClick;
  screen._showAudioClip = engine::AudioClip{"screen_win"};
  screen._starImages = {&starLeft, &starMiddle, &starRight};
  screen._starOnColor = palette::kSun;
  // The same colour the star icons were built with, so a star that is switched off looks as it did
  // before the screen touched it.
  screen._starOffColor = kMuted;
  screen._starAudioClips = {engine::AudioClip{"star_1"}, engine::AudioClip{"star_2"}, engine::AudioClip{"star_3"}};
  // The whole pill is handed over, not just the number, so the coin and the amount can be moved or
  // hidden as one.
  screen._rewardTransform = &reward.gameObject();
  screen._replayText = &best;
  screen._nextLevelText = next.gameObject().GetComponentInChildren<engine::Text>(true);
  root.SetActive(true);
  return root;
}

GameObject& BuildScreenFail(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenFail");
  Shade(root);
  engine::Image& panel = Panel(root, "Panel", At({0.5f, 0.5f}, {0, 0}, {600, 700}), palette::kPanel, 48);
  GameObject& p = panel.gameObject();
  Badge(p, "close", palette::kWarn);
  // Reaches from 125 to 275 below the panel's top edge, which leaves 40 units under the badge's
  // lower half.
  engine::Text& title = Label(p, "TitleText", At({0.5f, 1}, {0, -200}, {540, 150}), "", 54, palette::kWarn, true);

  // An extra node with its own canvas group lets the screen fade or block both buttons together
  // while the panel and title stay as they are. It fills the panel, so the buttons' bottom anchors
  // still mean the panel's bottom edge.
  GameObject& buttons = UiNode(p, "Buttons", Fill());
  auto& buttonGroup = buttons.AddComponent<engine::CanvasGroup>();
  engine::Button& restart = TextButton(buttons, "RestartButton", At({0.5f, 0}, {0, 270}, {440, 124}),
                                       LocalText("button_restart"), palette::kPrimary, 54);
  engine::Button& skip =
      TextButton(buttons, "SkipButton", At({0.5f, 0}, {0, 115}, {440, 110}), LocalText("button_skip"),
                 palette::kSun, 44);

  ScreenFail& screen = root.AddComponent<ScreenFail>();
  PopupEffects(screen, panel);
  screen._restartButton = &restart;
  screen._skipButton = &skip;
  screen._titleText = &title;
  screen._keyTitleWin = "title_lose";
  screen._buttonCanvasGroup = &buttonGroup;
  screen.buttonClickAudioClip = kClick;
  screen._showAudioClip = engine::AudioClip{"screen_fail"};
  root.SetActive(true);
  return root;
}

// Both offers share one layout; the extra-time offer says how much time it gives.
template <class T>
GameObject& BuildOffer(GameObject* parent, const char* name, const char* titleKey) {
  // T must be a screen with the yes and no buttons, timer text and three sound fields filled
  // below. What only one of the offers has belongs in the if constexpr branch.
  GameObject& root = ScreenRoot(parent, name);
  Shade(root);
  engine::Image& panel = Panel(root, "Panel", At({0.5f, 0.5f}, {0, 0}, {600, 860}), palette::kPanel, 48);
  GameObject& p = panel.gameObject();
  Label(p, "TitleText", At({0.5f, 1}, {0, -90}, {540, 100}), LocalText(titleKey), 56, palette::kPrimary, true);

  engine::Image& clock = Panel(p, "Timer", At({0.5f, 1}, {0, -275}, {200, 200}), palette::kSun, 0);
  clock.shape = engine::ShapeKind::Ellipse;
  clock.raycastTarget = false;
  engine::Text& timer = Label(clock.gameObject(), "TimerText", Fill(10), "5", 110, InkOn(palette::kSun), true);

  engine::Text& body = Label(p, "InfoText", At({0.5f, 0.5f}, {0, -40}, {520, 130}), "", 36, palette::kInk);
  engine::Button& yes =
      TextButton(p, "YesButton", At({0.5f, 0}, {0, 235}, {440, 124}), LocalText("button_watch"), palette::kGood, 54);
  engine::Button& no =
      TextButton(p, "NoButton", At({0.5f, 0}, {0, 92}, {320, 104}), LocalText("button_no_thanks"), kMuted, 38);

  T& screen = root.AddComponent<T>();
  PopupEffects(screen, panel);
  screen._yesButton = &yes;
  screen._noButton = &no;
  screen._timerText = &timer;
  screen._buttonClickAudioClip = kClick;
  screen._endTimerClickAudioClip = engine::AudioClip{"timer_tick"};
  screen._rebornClickAudioClip = engine::AudioClip{"reborn"};
  // The branch that does not fit T is discarded at compile time, so ScreenExtraLife needs no
  // _addTime fields; a plain if would demand them. The extra-time screen gets the empty body label
  // with its key and the amount, 10, while the extra-life text has no number to insert and is set
  // right here.
  if constexpr (std::is_same_v<T, ScreenExtraTime>) {
    screen._addTime = 10;
    screen._addTimeText = &body;
    screen._addTimeKey = "extra_time_text";
  } else {
    body.SetText(LocalText("extra_life_text"));
  }
  root.SetActive(true);
  return root;
}

// Plain functions around the template: each fixes the screen class, root name and title key, and
// has the parent-only signature the registry is given for every builder here.
GameObject& BuildScreenExtraLife(GameObject* parent) {
  return BuildOffer<ScreenExtraLife>(parent, "ScreenExtraLife", "extra_life_title");
}
GameObject& BuildScreenExtraTime(GameObject* parent) {
  return BuildOffer<ScreenExtraTime>(parent, "ScreenExtraTime", "extra_time_title");
}

// Not a screen, so it makes its own root instead of using ScreenRoot. The root is created inactive
// and switched on only after the toast has its group and text.
GameObject& BuildCustomToast(GameObject* parent) {
  GameObject& root = GameObject::Create("CustomToast", parent, false);
  auto& rt = root.AddComponent<engine::RectTransform>();
  // Both anchors are the same point, the middle of the parent's bottom edge, so sizeDelta is the
  // actual size and does not stretch with the parent: the toast covers 180 to 300 units above that
  // edge.
  rt.anchorMin = rt.anchorMax = {0.5f, 0};
  rt.anchoredPosition = {0, 240};
  rt.sizeDelta = {620, 120};
  // Invisible until a message comes, and never in the way of a press.
  auto& group = root.AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  group.interactable = false;
  Panel(root, "Background", Fill(), kToastInk, 40).raycastTarget = false;
  engine::Text& text = Label(root, "Text", Fill(18), "", 36, palette::kWhite, true);

  CustomToast& toast = root.AddComponent<CustomToast>();
  toast.canvasGroup = &group;
  toast.text = &text;
  toast.showTime = 0.8f;
  root.SetActive(true);
  return root;
}

}  // namespace

// Only the builders are handed over here; no screen is built by this call itself. The strings must
// match those that callers ask for, such as the names given to BuildScreenCanvas, and the compiler
// cannot check that.
void RegisterResultScreenTemplates() {
  engine::Templates::Register("ScreenMenu", BuildScreenMenu);
  engine::Templates::Register("ScreenTop", BuildScreenTop);
  engine::Templates::Register("ScreenWin", BuildScreenWin);
  engine::Templates::Register("ScreenFail", BuildScreenFail);
  engine::Templates::Register("ScreenExtraLife", BuildScreenExtraLife);
  engine::Templates::Register("ScreenExtraTime", BuildScreenExtraTime);
  engine::Templates::Register("CustomToast", BuildCustomToast);
}

}  // namespace kelvano
