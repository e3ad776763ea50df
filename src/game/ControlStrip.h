#pragma once
// The control strip: rotate, drop and a hold-free second speed as buttons, for
// players who cannot tap quickly enough, swipe or hold a finger down. It shows
// while the option is on and copies are still to fall, and the gestures go on
// working beside it.
//
// Its place follows the screen. On a phone held upright it is a row under the
// board, and the play camera keeps the board above it; where the sky beside
// the board is wide enough (a phone on its side) it is a column there, and the
// board keeps its full size. Rotate sits nearest the thumb: at the right, or
// at the left with the left-hand option. Its buttons never shrink below a
// fingertip, whatever the screen's scale.
#include <vector>

#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kelvano {

class CameraConstantWidth;

class ControlStrip : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> _strip;  // the panel holding the buttons; shown and hidden as a whole
  engine::Ref<engine::Button> _rotateButton;
  engine::Ref<engine::Button> _dropButton;
  engine::Ref<engine::Button> _speedButton;
  engine::Color _speedOffColor{0.49f, 0.30f, 1.0f, 1};
  engine::Color _speedOnColor{0.20f, 0.78f, 0.45f, 1};
  float _buttonUnits = 112;  // a button's side at the design scale, layout units
  float _minButtonCss = 50;  // and never fewer screen points than this
  float _gapUnits = 24;      // between two buttons
  float _padUnits = 14;      // inside the panel, around the buttons
  float _marginUnits = 12;   // between the panel and the screen's edge, and the board
  // Elements of the play screen anchored at its foot (the tutorial's rotate
  // button and its pointing hand): lifted above the row while it shows.
  std::vector<engine::Ref<engine::GameObject>> _keepAbove;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // What the strip shows now, read by the tests and the look.
  bool Shown() const;
  bool Beside() const { return _beside; }
  bool LeftHand() const { return _leftHand; }

 private:
  void ToggleSpeed();
  void Layout(glm::vec2 screen);
  void KeepBoardClear(float topPixels);
  void Lift(float units);

  engine::Connection _optionConnection;
  engine::Ref<CameraConstantWidth> _viewKeeper;
  bool _optionOn = false;
  bool _leftHand = false;
  bool _beside = false;
  std::vector<float> _keepAboveY;  // their places as built
  float _lifted = 0;
};

}  // namespace kelvano
