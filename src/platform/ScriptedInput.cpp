/*
 * Stands in for real input: scripted calls record pointer, touch, key and text events, and Poll
 * turns them into one InputSnapshot. Events such as presses and typed text are cleared once
 * polled, while the pointer position, held keys and the quit flag carry over to later polls.
 */
#include "platform/ScriptedInput.h"

#include <algorithm>

namespace engine {

void ScriptedInput::Poll(InputSnapshot& out) {
  out = InputSnapshot{};
  out.pointer = pos_;
  if (pendingDown_) {
    out.pointerDown = true;
    pendingDown_ = false;
  } else if (pendingUp_) {
    out.pointerUp = true;
    pendingUp_ = false;
  }
  // After a Down and Up between two polls down_ is already false; pointerDown still makes the
  // press count as held for this frame.
  out.pointerHeld = down_ || out.pointerDown;
  if (out.pointerUp) out.pointerHeld = false;
  out.keysDown = pressed_;
  for (auto k : held_) out.keysHeld.push_back(k);
  // A key from PressKey counts as held for one poll; the search avoids listing it twice when
  // HoldKey holds it too.
  for (auto k : once_)
    if (std::find(out.keysHeld.begin(), out.keysHeld.end(), k) == out.keysHeld.end()) out.keysHeld.push_back(k);
  pressed_.clear();
  once_.clear();
  out.quit = quit_;
  out.background = background_;
  out.foreground = foreground_;
  background_ = foreground_ = false;
  ReportTouches(touches_, out.touches);
  out.text = std::move(text_);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  text_.clear();
}

void ScriptedInput::Type(const std::string& text) { text_ += text; }

void ScriptedInput::TouchDown(long long id, glm::vec2 pos) {
  // A reused id replaces its earlier touch, keeping ids unique in the list.
  std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
  touches_.push_back(Touch{id, pos, true, false, false});
}
void ScriptedInput::TouchMove(long long id, glm::vec2 pos) {
  for (Touch& t : touches_)
    if (t.id == id && !t.ended) t.position = pos;
}
void ScriptedInput::TouchUp(long long id) {
  for (Touch& t : touches_)
    if (t.id == id) t.ended = true;
}

void ScriptedInput::Down(glm::vec2 pos) {
  pos_ = pos;
  down_ = true;
  pendingDown_ = true;
  pendingUp_ = false;
}
void ScriptedInput::Move(glm::vec2 pos) { pos_ = pos; }
void ScriptedInput::Up() {
  if (!down_) return;
  down_ = false;
  // A down that was never polled still shows as a one-frame press first.
  if (!pendingDown_) pendingUp_ = true;
}
void ScriptedInput::PressKey(Key key) {
  pressed_.push_back(key);
  once_.push_back(key);
}
void ScriptedInput::HoldKey(Key key) {
  // Holding a key already held reports no second press.
  if (!held_.count(key)) pressed_.push_back(key);
  held_.insert(key);
}
void ScriptedInput::ReleaseKey(Key key) { held_.erase(key); }
void ScriptedInput::Background(bool toBackground) {
  if (toBackground)
    background_ = true;
  else
    foreground_ = true;
}

}  // namespace engine
