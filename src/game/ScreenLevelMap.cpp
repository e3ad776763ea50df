/*
 * Shows a long path of levels with a small pool of nodes that are bound to whichever stops are
 * near the view. Refresh, run on enable, reads the level counter and the list and scrolls to the
 * next level; after that Update turns pointer movement into `_scroll` and Layout places the nodes
 * from it. Button clicks reach ChooseLevel, which replays, starts or refuses a level by its state.
 * Positions are in canvas units from the bottom centre of the viewport, y up.
 */
#include "game/ScreenLevelMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/constants.hpp>

#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/LevelNames.h"
#include "game/ScreenLevelEditor.h"
#include "game/ScreenMenu.h"
#include "game/ScreenMyLevels.h"
#include "localization/DLocalizationManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UiLayer.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"
#include "ui/GUIController.h"
#include "util/StringParser.h"

namespace kelvano {
namespace {

// A glide loses this share of its speed every second.
constexpr float kGlideDamping = 4.5f;
// Slower than this (canvas units a second) the glide stops.
constexpr float kGlideStop = 20;

glm::vec2 CurrentScreenSize() { return engine::Engine::Current()->ScreenSize(); }

bool Within(const engine::GameObject* o, const engine::GameObject* root) {
  for (; o; o = o->Parent())
    if (o == root) return true;
  return false;
}

}  // namespace

LevelMapState ScreenLevelMap::StateOf(int level, int counter) {
  if (level < counter) return LevelMapState::Played;
  return level == counter ? LevelMapState::Next : LevelMapState::Locked;
}

// With a list of 10, a counter of 3 gives 10 entries and a counter of 12 gives 13. The sum is done
// in 64 bits because adding 1 to the largest int would overflow.
int ScreenLevelMap::EntryCount(int counter, int listSize) {
  // Past the end of the list the map ends at the next level: the ones after
  // it repeat forever and have no number yet.
  const long long reached = static_cast<long long>(LevelCounter::Read(counter)) + 1;
  const long long entries = std::max<long long>(std::max(listSize, 0), reached);
  return static_cast<int>(std::min<long long>(entries, std::numeric_limits<int>::max()));
}

void ScreenLevelMap::Awake() {
  engine::Ref<ScreenLevelMap> self(this);
  if (auto* b = _closeButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->Close();
    });
  }
  if (auto* b = _drawButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->OpenEditor();
    });
  }
  if (auto* b = _myLevelsButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->OpenMyLevels();
    });
  }
  for (auto& node : _nodes) {
    engine::Button* b = node ? node->_button.get() : nullptr;
    if (!b) continue;
    engine::Ref<LevelMapNode> n = node;
    b->onClick.RemoveAllListeners();
    // The level is asked for at the click, since a node shows different levels as the path
    // scrolls. `_dragged` stays set after the release until the next press, so the click that ends
    // a drag still sees it.
    b->onClick.AddListener([self, n] {
      // The end of a drag is no choice.
      if (self && n && !self->_dragged) self->ChooseLevel(n->Level());
    });
  }
}

void ScreenLevelMap::OnEnable() {
  Refresh();
}

// The order matters: the entry count needs the counter, and ScrollTo needs the entry count for its
// upper limit. A list set on the screen itself goes before the play driver's.
void ScreenLevelMap::Refresh() {
  _counter = LevelCounter::Read(DataManager::Instance().LastLevel());
  const LevelConfig* config = _levelConfig;
  if (!config && KelvanoGame::IsAwake()) config = KelvanoGame::Instance()._levelConfig;
  _config = config;
  const int listSize = config ? static_cast<int>(config->LevelsData().size()) : 0;
  _entries = EntryCount(_counter, listSize);
  _tracking = _dragged = false;
  _velocity = 0;
  ScrollTo(_counter);
}

float ScreenLevelMap::ViewHeight() const {
  return _viewport ? _viewport->rect(CurrentScreenSize()).size.y : 0.0f;
}

// Ten stops with the default spacing make a path of 2 * 150 + 9 * 210 = 2190 units; a view 1200
// high can scroll 990 of it. A path shorter than the view gives 0.
double ScreenLevelMap::MaxScroll() const {
  const double path = 2.0 * _edgeSpace + static_cast<double>(std::max(_entries - 1, 0)) * _nodeSpacing;
  return std::max(0.0, path - ViewHeight());
}

// Puts the stop 40% of the way up the view: level 5 lies at 150 + 5 * 210 = 1200, so a view 1200
// high scrolls to 720, if the path is long enough.
void ScreenLevelMap::ScrollTo(int level) {
  const double at = _edgeSpace + static_cast<double>(std::max(level, 0)) * _nodeSpacing;
  _scroll = std::clamp(at - ViewHeight() * 0.4, 0.0, MaxScroll());
  Layout();
}

glm::vec2 ScreenLevelMap::StopPosition(int level) const {
  // Five stops make one full swing of the path.
  const float x = _pathSwing * std::sin(static_cast<float>(level % 5) * glm::two_pi<float>() / 5.0f);
  // Stays a double until the scroll is subtracted; what is left for a stop near the view is small
  // enough for a float.
  const double y = _edgeSpace + static_cast<double>(level) * _nodeSpacing - _scroll;
  return {x, static_cast<float>(y)};
}

engine::Color ScreenLevelMap::ColorOf(int level) const {
  if (StateOf(level, _counter) == LevelMapState::Next) return _nextColor;
  if (_playedColors.empty()) return _nextColor;
  return _playedColors[static_cast<size_t>(level) % _playedColors.size()];
}

void ScreenLevelMap::Layout() {
  const float height = ViewHeight();
  // Starts one stop below the view's bottom edge: a scroll of 720 gives floor(570 / 210) - 1 = 1.
  // The nodes then take the levels upward from there, and nodes past the last entry are hidden.
  const double below = std::floor((_scroll - _edgeSpace) / _nodeSpacing) - 1;
  const int first = static_cast<int>(std::clamp(below, 0.0, static_cast<double>(std::max(_entries - 1, 0))));
  const float pulse = GameOptions::ReducedMotion()
                          ? 1.0f
                          : 1.0f + 0.06f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 5.0f);
  for (size_t k = 0; k < _nodes.size(); ++k) {
    LevelMapNode* node = _nodes[k].get();
    if (!node) continue;
    const long long wide = static_cast<long long>(first) + static_cast<long long>(k);
    const int level = wide < _entries ? static_cast<int>(wide) : -1;
    const glm::vec2 at = level >= 0 ? StopPosition(level) : glm::vec2(0);
    // One spacing of margin at both ends keeps stops that are partly in view, and the path rising
    // from a stop just below it.
    const bool shown = level >= 0 && at.y > -_nodeSpacing && at.y < height + _nodeSpacing;
    node->gameObject().SetActive(shown);
    if (!shown) continue;
    const LevelMapState state = StateOf(level, _counter);
    // Binding looks up stars and a name, so it is done when the level or state differs; place,
    // path and scale are set on every pass.
    if (node->Level() != level || node->State() != state) {
      const LevelData* data = _config ? LevelForCounter(*_config, level) : nullptr;
      node->Bind(level, state, LevelProgress::BestStars(level), ColorOf(level), _starOnColor, _starOffColor,
                 _lockedColor, data ? LevelDisplayName(*data) : std::string());
    }
    engine::RectTransform::Of(node->gameObject()).anchoredPosition = at;
    const bool hasNext = level + 1 < _entries;
    const glm::vec2 toNext = hasNext ? StopPosition(level + 1) - at : glm::vec2(0);
    // A stretch of path takes its colour from its lower stop, so the one leaving the next level is
    // already drawn as locked.
    node->LayPath(toNext, hasNext, state == LevelMapState::Played ? _pathColor : _lockedPathColor);
    const float scale = state == LevelMapState::Next ? pulse : 1.0f;
    // Also written when it is 1, since a reused node may still carry the pulse of the next level.
    node->transform().SetLocalScale({scale, scale, 1});
  }
}

// Moves the origin to the bottom centre of the viewport, the one StopPosition uses. Gives (0, 0)
// when the point cannot be converted.
glm::vec2 ScreenLevelMap::ToView(glm::vec2 screenPoint) const {
  glm::vec2 local{0, 0};
  if (!_viewport || !_viewport->ScreenPointToLocal(screenPoint, CurrentScreenSize(), local)) return local;
  const engine::UiRect r = _viewport->rect(CurrentScreenSize());
  return {local.x - (r.min.x + r.size.x * 0.5f), local.y - r.min.y};
}

bool ScreenLevelMap::InView(glm::vec2 screenPoint) const {
  if (!_viewport) return false;
  engine::IUiLayer* ui = engine::GetUiLayer();
  engine::GameObject* hit = ui ? ui->Raycast(screenPoint, CurrentScreenSize()) : nullptr;
  // Only a press on the path itself: not on the title bar, nor on a dialog
  // that has come up over the map.
  return Within(hit, &_viewport->gameObject());
}

void ScreenLevelMap::ReadPointer() {
  const engine::InputSnapshot& input = engine::Input::Snapshot();
  const float dt = engine::Time::unscaledDeltaTime();
  if (input.pointerDown) {
    // A tracked press halts a running glide below; a press elsewhere leaves it running.
    _tracking = IsShowed() && InView(input.pointer);
    _dragged = false;
    if (_tracking) {
      _pressY = _lastY = ToView(input.pointer).y;
      _velocity = 0;
    }
  }
  if (_tracking && input.pointerHeld && !input.pointerDown) {
    const float y = ToView(input.pointer).y;
    if (!_dragged && std::abs(y - _pressY) > kDragThreshold) {
      _dragged = true;
      // The path follows the finger from where the drag began, not from where
      // it was first recognised.
      _lastY = _pressY;
    }
    if (_dragged) {
      const float moved = y - _lastY;
      // A finger moving up by 30 lowers the scroll by 30, which raises the stops by 30 and keeps
      // them under the finger.
      _scroll = std::clamp(_scroll - moved, 0.0, MaxScroll());
      // Blending evens out jumpy frames. From rest, 20 units down in 0.02 s is 1000 a second and
      // gives 400; the same again gives 640.
      if (dt > 0) _velocity = 0.6f * _velocity + 0.4f * (-moved / dt);
    }
    _lastY = y;
  }
  if (input.pointerUp || (!input.pointerHeld && _tracking)) {
    if (!_dragged) _velocity = 0;
    _tracking = false;
  }
  if (!_tracking && _velocity != 0) {
    _scroll += _velocity * dt;
    // The exponential makes the slowing independent of frame length: after a second about 1% of
    // the speed is left.
    _velocity *= std::exp(-kGlideDamping * dt);
    if (_scroll <= 0 || _scroll >= MaxScroll() || std::abs(_velocity) < kGlideStop) _velocity = 0;
    _scroll = std::clamp(_scroll, 0.0, MaxScroll());
  }
}

void ScreenLevelMap::Update() {
  ReadPointer();
  Layout();
}

// The active check is needed because a hidden node keeps the level it last showed.
LevelMapNode* ScreenLevelMap::NodeOf(int level) const {
  for (const auto& node : _nodes)
    if (node && node->gameObject().activeSelf() && node->Level() == level) return node.get();
  return nullptr;
}

void ScreenLevelMap::ChooseLevel(int level) {
  switch (StateOf(level, _counter)) {
    case LevelMapState::Played: {
      if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
      // The replay and the flag to skip the menu have to be set before the load, as they are meant
      // for the scene that comes up.
      LevelProgress::Instance().StartReplay(level);
      // Straight into play once the scene has loaded, as a restart goes.
      GameManager::Instance().NeedSkipMenu = true;
      GUIController::Instance().HideScreen(this);
      GameManager::Instance().LoadSimpleGame();
      return;
    }
    case LevelMapState::Next: {
      // A shown menu starts the play itself, so that it also plays the click and hides. Without
      // one the play driver is started directly.
      GUIController& gui = GUIController::Instance();
      gui.HideScreen(this);
      if (ScreenMenu* menu = gui.FoundScreen<ScreenMenu>(); menu && menu->IsShowed())
        menu->PlayGame();
      else if (KelvanoGame::IsAwake())
        KelvanoGame::Instance().Play();
      return;
    }
    case LevelMapState::Locked: {
      if (_lockedAudioClip) engine::Services::Audio().Play(_lockedAudioClip);
      if (LevelMapNode* node = NodeOf(level); node && node->_bubbleImage) {
        engine::GameObject& bubble = node->_bubbleImage->gameObject();
        // Ends the shake of an earlier tap, so quick taps do not run two scalings at once.
        engine::Tweens::Kill(&bubble, true);
        engine::Tweens::MakeSequence(&bubble)
            .Append(engine::Tweens::Scale(bubble, {0.85f, 0.85f, 1}, 0.07f))
            .Append(engine::Tweens::Scale(bubble, {1, 1, 1}, 0.18f).SetEase(engine::Ease::OutBack));
      }
      const std::string format = DLocalizationManager::Instance().GetLocalText(_lockedKey);
      // Names the next level to be played, not the locked one that was tapped.
      engine::Services::Toast().Show(StringParser::Format(format, {std::to_string(LevelCounter::Number(_counter))}));
      return;
    }
  }
}

void ScreenLevelMap::Close() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController::Instance().HideScreen(this);
}

void ScreenLevelMap::OpenEditor() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController& gui = GUIController::Instance();
  gui.HideScreen(this);
  if (auto* editor = gui.FoundScreen<ScreenLevelEditor>()) gui.ShowScreen(editor, false);
}

void ScreenLevelMap::OpenMyLevels() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController& gui = GUIController::Instance();
  gui.HideScreen(this);
  if (auto* screen = gui.FoundScreen<ScreenMyLevels>()) gui.ShowScreen(screen, false);
}

void ScreenLevelMap::BackButton() { Close(); }

}  // namespace kelvano
