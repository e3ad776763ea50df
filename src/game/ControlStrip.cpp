/*
 * Turns three buttons into calls on the game's InputsController and places their panel anew each
 * frame for the current screen. Awake copies the two options, follows their changes, wires the
 * buttons and notes where the lifted elements stood; Start finds the camera component that makes
 * room for the strip. From then on Update decides whether the panel is active and, while the
 * option is on, passes the screen size to Layout. Layout picks row or column and reports the space
 * taken through KeepBoardClear and Lift, where 0 gives that space back.
 */
#include "game/ControlStrip.h"

#include <algorithm>

#include "ads/CameraConstantWidth.h"
#include "game/InputsController.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "profile/GameOptions.h"

namespace kelvano {
namespace {

// Null until the game is awake, so callers test the result before using it.
InputsController* StripInputs() { return KelvanoGame::IsAwake() ? KelvanoGame::Instance().InputController() : nullptr; }

// The board's view is never wider than the design's width at the canvas's scale.
constexpr float kBoardViewUnits = 720;

}  // namespace

void ControlStrip::Awake() {
  _optionOn = GameOptions::ControlStrip();
  _leftHand = GameOptions::LeftHand();
  engine::Ref<ControlStrip> self(this);
  _optionConnection = GameOptions::Changed().Connect([self](const std::string& key) {
    ControlStrip* strip = self.get();
    if (!strip) return;
    // Storing the flag is enough: the next Update lays the strip out again on the other side.
    if (key == GameOptions::kLeftHand) strip->_leftHand = GameOptions::LeftHand();
    if (key != GameOptions::kControlStrip) return;
    strip->_optionOn = GameOptions::ControlStrip();
    // A toggle left on under a strip that went away would hold a speed no one can see to switch off.
    if (!strip->_optionOn)
      if (InputsController* inputs = StripInputs()) inputs->SetHoldFreeSpeed(false);
  });
  auto wire = [self](const engine::Ref<engine::Button>& ref, void (*act)(ControlStrip&)) {
    if (engine::Button* b = ref.get()) {
      // Cleared first so that a press runs one action, whatever was attached to the button before.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, act] {
        if (ControlStrip* strip = self.get()) act(*strip);
      });
    }
  };
  wire(_rotateButton, [](ControlStrip&) {
    if (InputsController* inputs = StripInputs()) inputs->RotateByButton();
  });
  wire(_dropButton, [](ControlStrip&) {
    if (InputsController* inputs = StripInputs()) inputs->DropByButton();
  });
  wire(_speedButton, [](ControlStrip& strip) { strip.ToggleSpeed(); });
  for (const auto& ref : _keepAbove) {
    const auto* rect = ref ? ref->GetComponent<engine::RectTransform>() : nullptr;
    // A missing element still gets an entry, because Lift pairs the two lists by index.
    _keepAboveY.push_back(rect ? rect->anchoredPosition.y : 0.0f);
  }
  if (engine::GameObject* strip = _strip.get()) strip->SetActive(false);
}

void ControlStrip::Start() {
  if (engine::Engine* e = engine::Engine::Current()) {
    const auto keepers = e->FindObjectsOfType<CameraConstantWidth>(false);
    if (!keepers.empty()) _viewKeeper = engine::Ref<CameraConstantWidth>(keepers.front());
  }
}

bool ControlStrip::Shown() const {
  const engine::GameObject* strip = _strip.get();
  return strip && strip->activeInHierarchy();
}

void ControlStrip::ToggleSpeed() {
  if (InputsController* inputs = StripInputs()) inputs->SetHoldFreeSpeed(!inputs->HoldFreeSpeed());
}

void ControlStrip::Update() {
  engine::GameObject* strip = _strip.get();
  if (!strip) return;
  // Once the last copy has landed there is nothing left to steer, and the toy
  // comes up where the strip was.
  const LevelController* level = KelvanoGame::IsAwake() ? KelvanoGame::Instance().LevelController() : nullptr;
  // CountFigure above 0 means copies are left. This hides just the panel; the layout below still
  // runs while the option is on.
  const bool show = _optionOn && level && level->CountFigure() > 0;
  if (strip->activeSelf() != show) strip->SetActive(show);
  if (!_optionOn) {
    // With the option off, the room held for the row goes back to the board and the lifted
    // elements return to their places.
    KeepBoardClear(0);
    Lift(0);
    return;
  }
  const InputsController* inputs = StripInputs();
  // Read from the controller each frame rather than set in ToggleSpeed, so the colour also follows
  // a hold changed elsewhere.
  if (engine::Button* speed = _speedButton.get())
    if (auto* look = speed->gameObject().GetComponent<engine::Image>())
      look->color = inputs && inputs->HoldFreeSpeed() ? _speedOnColor : _speedOffColor;
  // Also while the toy is shown: the board keeps its size to the end of the level.
  const glm::vec2 screen = engine::Engine::Current() ? engine::Engine::Current()->ScreenSize() : glm::vec2(720, 1280);
  Layout(screen);
}

void ControlStrip::Layout(glm::vec2 screen) {
  auto* holder = gameObject().GetComponent<engine::RectTransform>();
  auto* panel = _strip ? _strip->GetComponent<engine::RectTransform>() : nullptr;
  if (!holder || !panel || screen.x <= 0 || screen.y <= 0) return;
  const float scale = engine::Canvas::ScaleFactorFor(screen);
  // Dividing by the scale turns screen points into layout units. At scale 0.4 the minimum of 50
  // becomes 125 units and beats 112; at scale 1 the 112 stands.
  const float button = std::max(_buttonUnits, scale > 0 ? _minButtonCss / scale : _buttonUnits);
  const glm::vec2 area = holder->rect(screen).size;
  // With the default sizes and a 112 button, length is 336 + 48 + 28 = 412 and thickness 140. The
  // column then needs an area at least 720 + 2 * 164 = 1048 wide and 436 high.
  const float length = 3 * button + 2 * _gapUnits + 2 * _padUnits;
  const float thickness = button + 2 * _padUnits;
  // Beside the board when the sky there takes the whole column, else under it.
  _beside = (area.x - kBoardViewUnits) * 0.5f >= thickness + 2 * _marginUnits && area.y >= length + 2 * _marginUnits;
  // The side is an anchor fraction, 0 left and 1 right, and inward is the sign that leads from
  // that edge towards the middle.
  const float side = _leftHand ? 0.0f : 1.0f;
  const float inward = _leftHand ? 1.0f : -1.0f;
  if (_beside) {
    panel->anchorMin = panel->anchorMax = {side, 0};
    panel->pivot = {side, 0};
    panel->anchoredPosition = {inward * _marginUnits, _marginUnits};
    panel->sizeDelta = {thickness, length};
  } else {
    panel->anchorMin = panel->anchorMax = {0.5f, 0};
    panel->pivot = {0.5f, 0};
    panel->anchoredPosition = {0, _marginUnits};
    panel->sizeDelta = {length, thickness};
  }
  // Rotate nearest the thumb, then drop, then the speed: along the row from
  // the thumb's side inwards, or up the column from its foot.
  const engine::Ref<engine::Button>* order[] = {&_rotateButton, &_dropButton, &_speedButton};
  for (int i = 0; i < 3; ++i) {
    engine::Button* b = order[i]->get();
    if (!b) continue;
    auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    // Centre of button i from the thumb's end: 70, 206 and 342 at the default sizes. The last one
    // plus half a button and the padding gives 412, the panel's length.
    const float along = _padUnits + button * 0.5f + static_cast<float>(i) * (button + _gapUnits);
    rect->sizeDelta = {button, button};
    if (_beside) {
      rect->anchorMin = rect->anchorMax = {0.5f, 0};
      rect->anchoredPosition = {0, along};
    } else {
      rect->anchorMin = rect->anchorMax = {side, 0.5f};
      rect->anchoredPosition = {inward * along, 0};
    }
    rect->pivot = {0.5f, 0.5f};
  }
  if (_beside) {
    KeepBoardClear(0);
    Lift(0);
    return;
  }
  Lift(_marginUnits + thickness);
  const engine::UiRect onScreen = panel->GetScreenRect(screen);
  // The camera takes pixels while the margin is in layout units, hence the scale. This must follow
  // the placing of the panel, whose rectangle it reads.
  KeepBoardClear(onScreen.max().y + _marginUnits * scale);
}

void ControlStrip::KeepBoardClear(float topPixels) {
  if (CameraConstantWidth* keeper = _viewKeeper.get()) keeper->_controlsTop = topPixels;
}

// Moves each element from its place as built, not from where it is now, so repeated calls don't
// add up: one built at 40 stands at 192 under a lift of 152. An unchanged lift returns early.
void ControlStrip::Lift(float units) {
  if (units == _lifted) return;
  _lifted = units;
  for (size_t i = 0; i < _keepAbove.size() && i < _keepAboveY.size(); ++i)
    if (auto* rect = _keepAbove[i] ? _keepAbove[i]->GetComponent<engine::RectTransform>() : nullptr)
      rect->anchoredPosition.y = _keepAboveY[i] + units;
}

// Update no longer runs on a disabled component, so the camera's reserved space is released here.
void ControlStrip::OnDisable() { KeepBoardClear(0); }

void ControlStrip::OnDestroy() { _optionConnection.Disconnect(); }

}  // namespace kelvano
