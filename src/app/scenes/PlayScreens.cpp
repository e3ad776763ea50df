#include "app/scenes/PlayScreens.h"

#include "game/ControlStrip.h"
#include "game/ScreenGame.h"
#include "platform/Templates.h"
#include "ui/LeftHandMirror.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {
using namespace ui;

engine::GameObject& BuildScreenGame(engine::GameObject* parent) {
  engine::GameObject& root = ScreenRoot(parent, "ScreenGame");
  // The block panel comes first so that the buttons above it still take presses.
  engine::Image& block = Panel(root, "BlockPanel", Fill(), {0, 0, 0, 0}, 0);
  block.raycastTarget = true;

  // No taller than its text: the falling copy enters just below it.
  // Narrower than the gap between the coin pill and the home button, so a long
  // "Уровень 11" shrinks rather than touch the pill.
  engine::Text& level = Label(root, "LevelText", At({0.5f, 1}, {0, -96}, {250, 72}), "", 54, palette::kInk, true);

  // It leaves the level for the menu: a house, not the rotate button's arrow.
  engine::Button& restart = RoundButton(root, "RestartButton", At({1, 1}, {-86, -96}, {112, 112}), "home", palette::kPrimary);
  restart.gameObject().AddComponent<LeftHandMirror>();

  // The control strip lays itself out each frame (a row under the board, or a
  // column beside it); these places are only where it starts.
  engine::GameObject& stripHolder = UiNode(root, "ControlStripHolder", Fill());
  engine::Image& stripPanel =
      Panel(stripHolder, "ControlStrip", At({0.5f, 0}, {0, 82}, {408, 140}), {1.0f, 0.97f, 0.92f, 0.85f}, 44);
  stripPanel.raycastTarget = false;
  engine::GameObject& sp = stripPanel.gameObject();
  engine::Button& stripRotate =
      RoundButton(sp, "StripRotateButton", At({1, 0.5f}, {-70, 0}, {112, 112}), "rotate", palette::kPrimary);
  engine::Button& stripDrop =
      RoundButton(sp, "StripDropButton", At({1, 0.5f}, {-206, 0}, {112, 112}), "arrow_down", palette::kPrimary);
  engine::Button& stripSpeed =
      RoundButton(sp, "StripSpeedButton", At({1, 0.5f}, {-342, 0}, {112, 112}), "fast", palette::kPrimary);
  auto& strip = stripHolder.AddComponent<ControlStrip>();
  strip._strip = &sp;
  strip._rotateButton = &stripRotate;
  strip._dropButton = &stripDrop;
  strip._speedButton = &stripSpeed;
  strip._speedOffColor = palette::kPrimary;
  strip._speedOnColor = palette::kGood;

  // First hint: press the rotate button.
  engine::GameObject& tutorOne = UiNode(root, "TutorOne", Fill());
  // The hints sit at the top, where they hide neither the copy nor its ghost.
  Panel(tutorOne, "Bubble", At({0.5f, 1}, {0, -270}, {620, 150}), palette::kPanel, 40).raycastTarget = false;
  Label(tutorOne, "Text", At({0.5f, 1}, {0, -270}, {580, 140}), LocalText("tutorial_tap_rotate"),
        42, palette::kInk, true);
  engine::Image& hand = Icon(tutorOne, "Hand", At({1, 0}, {-200, 70}, {140, 140}), "hand", palette::kWhite);
  tutorOne.SetActive(false);

  engine::Button& rotate =
      RoundButton(root, "RotateButton", At({1, 0}, {-130, 190}, {190, 190}), "rotate", palette::kSun);
  strip._keepAbove = {engine::Ref<engine::GameObject>(&rotate.gameObject()),
                      engine::Ref<engine::GameObject>(&hand.gameObject())};

  // Second hint: hold the finger down.
  engine::GameObject& tutorTwo = UiNode(root, "TutorTwo", Fill());
  Panel(tutorTwo, "Bubble", At({0.5f, 1}, {0, -270}, {620, 150}), palette::kPanel, 40).raycastTarget = false;
  Label(tutorTwo, "Text", At({0.5f, 1}, {0, -270}, {580, 140}), LocalText("tutorial_hold_fall"),
        42, palette::kInk, true);
  Icon(tutorTwo, "Hand", At({0.5f, 0.5f}, {60, 60}, {170, 170}), "hand", palette::kWhite);
  tutorTwo.SetActive(false);

  // The first level's other lessons, in the same bubbles: a tap anywhere once
  // the tutorial lets go, the pop at the end (at the top, as the two above);
  // the ghost from the start until the second pause, low, between the copy
  // high up and its ghost at the foot of the board.
  auto hint = [&root](const char* name, const char* key, glm::vec2 anchor, float y) -> engine::GameObject& {
    engine::GameObject& o = UiNode(root, name, Fill());
    Panel(o, "Bubble", At(anchor, {0, y}, {620, 150}), palette::kPanel, 40).raycastTarget = false;
    Label(o, "Text", At(anchor, {0, y}, {580, 140}), LocalText(key), 42, palette::kInk, true).raycastTarget = false;
    o.SetActive(false);
    return o;
  };
  engine::GameObject& tutorGhost = hint("TutorGhost", "tutorial_match_ghost", {0.5f, 0}, 430);
  engine::GameObject& tutorTap = hint("TutorTap", "tutorial_tap_anywhere", {0.5f, 0}, 430);
  engine::GameObject& tutorPop = hint("TutorPop", "tutorial_pop_toy", {0.5f, 1}, -270);

  ScreenGame& screen = root.AddComponent<ScreenGame>();
  screen.guiLayer = ScreenLayer::Main;
  screen._restartButton = &restart;
  screen._rotateButton = &rotate;
  screen._tutorOneTransform = &tutorOne;
  screen._tutorTwoTransform = &tutorTwo;
  screen._tutorGhostTransform = &tutorGhost;
  screen._tutorTapTransform = &tutorTap;
  screen._tutorPopTransform = &tutorPop;
  screen._blockPanelTransform = &block.gameObject();
  screen._levelText = &level;
  screen._levelKey = "level_label";
  screen._buttonClickAudioClip = engine::AudioClip{"button_click"};
  root.SetActive(true);
  return root;
}
}  // namespace

void RegisterPlayScreenTemplates() {
  engine::Templates::Register("ScreenGame", BuildScreenGame);
}

}  // namespace kelvano
