#pragma once
// The level map, opened from the menu: every level of the list as a stop on a
// winding path, level 1 at the bottom, each reached one with its toy's name. Played levels show their best stars and
// can be played again; the next level is highlighted and plays as the menu's
// play button does; later levels are locked. Once the counter has run past the
// end of the list (where levels repeat from the list's `MinRandom`), every
// number reached so far gets a stop of its own.
//
// The path scrolls under a finger or a mouse: a press that moves further than
// a few units is a drag and chooses nothing; a quick drag keeps gliding. The
// back key closes the map.
//
// A replay does not touch the level counter or pay a reward: it is remembered
// app-wide (LevelProgress) and played in a freshly loaded game scene, straight
// from the loading bar, as a restart is.
#include <vector>

#include "game/LevelAssets.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/GUIScreen.h"
#include "ui/LevelMapNode.h"

namespace kelvano {

class ScreenLevelMap : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _drawButton;        // the level editor (may be absent)
  engine::Ref<engine::Button> _myLevelsButton;    // the player's own levels (may be absent)
  engine::Ref<engine::RectTransform> _viewport;   // the area the path scrolls in
  std::vector<engine::Ref<LevelMapNode>> _nodes;  // the stops, reused as the path scrolls
  const LevelConfig* _levelConfig = nullptr;      // else the play driver's
  float _nodeSpacing = 210;  // canvas units from one stop up to the next
  float _pathSwing = 175;    // how far the path winds to either side
  float _edgeSpace = 150;    // room below the first stop and above the last
  std::vector<engine::Color> _playedColors;  // played stops, cycling by level
  engine::Color _nextColor{0.2f, 0.78f, 0.45f, 1};
  engine::Color _lockedColor{0.62f, 0.58f, 0.72f, 1};
  engine::Color _starOnColor{1.0f, 0.8f, 0.25f, 1};
  engine::Color _starOffColor{0.2f, 0.13f, 0.33f, 0.25f};
  engine::Color _pathColor{1, 1, 1, 0.9f};
  engine::Color _lockedPathColor{1, 1, 1, 0.4f};
  std::string _lockedKey = "map_locked";
  engine::AudioClip _buttonClickAudioClip;
  engine::AudioClip _lockedAudioClip;

  // A press that moves this far (canvas units) is a drag, not a tap.
  static constexpr float kDragThreshold = 14;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void BackButton() override;

  void Close();
  void OpenEditor();
  void OpenMyLevels();
  // What a tap on the stop of `level` does.
  void ChooseLevel(int level);
  // Brings `level` near the middle of the view.
  void ScrollTo(int level);

  static LevelMapState StateOf(int level, int counter);
  // Stops on the map: the whole list, and every level reached past its end.
  static int EntryCount(int counter, int listSize);

  int Counter() const { return _counter; }
  int Entries() const { return _entries; }
  // How far the view has moved up the path, canvas units; 0 shows level 1.
  double ScrollPosition() const { return _scroll; }
  double MaxScroll() const;
  // The stop showing `level`, when it is in view; null otherwise.
  LevelMapNode* NodeOf(int level) const;
  // Where the stop of `level` sits, in canvas units from the bottom-centre of
  // the view; its centre is on screen only when this lies inside the view.
  glm::vec2 StopPosition(int level) const;

 private:
  void Refresh();
  void Layout();
  void ReadPointer();
  float ViewHeight() const;
  bool InView(glm::vec2 screenPoint) const;
  glm::vec2 ToView(glm::vec2 screenPoint) const;
  engine::Color ColorOf(int level) const;

  int _counter = 0;
  int _entries = 0;
  const LevelConfig* _config = nullptr;  // the list the stops are named from
  // Double: a counter far past the list's end puts the stops millions of
  // units up the path, where a float could no longer place them.
  double _scroll = 0;
  float _velocity = 0;
  bool _tracking = false;
  bool _dragged = false;
  float _pressY = 0;
  float _lastY = 0;
};

}  // namespace kelvano
