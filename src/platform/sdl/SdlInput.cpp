/*
 * Turns SDL events into the engine's per-frame input snapshot. Handle takes events as they come
 * and updates the stored state; Fill then copies that state out once a frame and clears what
 * belongs to that frame alone. The geometry must be current before events are handled, because
 * positions are converted as they arrive. Mouse and touch share one pointer: whichever presses
 * while owner_ is None owns it until its release, which is what makes presses and releases
 * alternate in the edge queue.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace engine::sdl {

// Works from the physical key, so letters follow the key's place on the keyboard and not the
// layout. The range arithmetic needs Key's letters and function keys to run in the same order as
// SDL's codes: SDL_SCANCODE_C gives Key::A + 2.
Key KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    default: return Key::None;
  }
}

// Sizes are raised to at least 1, which keeps a zero size out of the division in FromWindow.
void InputMapper::SetGeometry(glm::ivec2 target, glm::ivec2 window) {
  target_ = glm::vec2(std::max(target.x, 1), std::max(target.y, 1));
  window_ = glm::vec2(std::max(window.x, 1), std::max(window.y, 1));
}

// On a 720 by 1280 target in a 360 by 640 window, the mouse at (0, 639) becomes (1, 1): 0.5 * 2
// across, and 1280 - 639.5 * 2 up.
glm::vec2 InputMapper::FromWindow(float x, float y) const {
  // The middle of the pixel under the cursor, y turned upwards.
  float px = (x + 0.5f) * target_.x / window_.x;
  float py = (y + 0.5f) * target_.y / window_.y;
  return {px, target_.y - py};
}

// SDL gives touch positions as fractions measured from the top left, so the window size plays no
// part.
glm::vec2 InputMapper::FromTouch(float x, float y) const { return {x * target_.x, (1.0f - y) * target_.y}; }

void InputMapper::PushEdge(bool down, glm::vec2 position) {
  if (edgeCount_ == kMaxEdges) {
    // Edges alternate, so dropping the oldest press-release pair keeps the
    // rest consistent with what was already reported.
    edgeHead_ = (edgeHead_ + 2) % kMaxEdges;
    edgeCount_ -= 2;
  }
  // With the ring full and edgeHead_ at 3, the head moves to 5, the count drops to 14, and the new
  // edge lands in slot (5 + 14) % 16 = 3, where the oldest one was.
  edges_[(edgeHead_ + edgeCount_) % kMaxEdges] = Edge{down, position};
  ++edgeCount_;
}

void InputMapper::Press(glm::vec2 position) {
  position_ = position;
  PushEdge(true, position);
}

void InputMapper::Release(glm::vec2 position) {
  position_ = position;
  // Freed here, so that button up, finger up and going to the background all open the pointer to
  // the next press.
  owner_ = Owner::None;
  PushEdge(false, position);
}

void InputMapper::FingerDown(SDL_FingerID id, glm::vec2 position, bool primary) {
  // An id can come back before its lifted touch has been reported; dropping the old entry keeps
  // one touch per id.
  std::erase_if(fingers_, [id](const Touch& t) { return t.id == static_cast<long long>(id); });
  fingers_.push_back(Touch{static_cast<long long>(id), position, true, false, primary});
}

void InputMapper::FingerMoved(SDL_FingerID id, glm::vec2 position) {
  for (Touch& t : fingers_)
    if (t.id == static_cast<long long>(id) && !t.ended) t.position = position;
}

void InputMapper::FingerUp(SDL_FingerID id, glm::vec2 position) {
  for (Touch& t : fingers_)
    if (t.id == static_cast<long long>(id) && !t.ended) {
      t.position = position;
      t.ended = true;
    }
}

// Letting go comes before the background_ test, so a repeated hide event still releases whatever
// is held.
void InputMapper::ToBackground() {
  // A finger or button held while the app leaves never sends its release.
  if (owner_ != Owner::None) Release(position_);
  for (Touch& t : fingers_) t.ended = true;
  held_.clear();
  if (background_) return;
  background_ = true;
  if (appCount_ < 4) appQueue_[appCount_++] = true;
}

void InputMapper::ToForeground() {
  // What the window showed before it was hidden is gone.
  redraw_ = true;
  if (!background_) return;
  background_ = false;
  if (appCount_ < 4) appQueue_[appCount_++] = false;
}

void InputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: quit_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND: ToBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: ToForeground(); break;
    case SDL_WINDOWEVENT:
      // A window nobody can see is an app in the background; one behind
      // another window, or without the keyboard's focus, is still watched.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: ToBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: ToForeground(); break;
        case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. Those are dropped here, and the finger cases
      // drop touches made from the mouse, so one gesture is not counted twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (owner_ == Owner::None) {
        owner_ = Owner::Mouse;
        Press(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (owner_ == Owner::Mouse) Release(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) break;
      position_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_FINGERDOWN: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const glm::vec2 at = FromTouch(e.tfinger.x, e.tfinger.y);
      // Read before owner_ changes. Later fingers are kept in fingers_ but do not move the
      // pointer, even after the first one lifts.
      const bool primary = owner_ == Owner::None;
      FingerDown(e.tfinger.fingerId, at, primary);
      if (!primary) break;
      owner_ = Owner::Finger;
      finger_ = e.tfinger.fingerId;
      Press(at);
      break;
    }
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      FingerMoved(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y));
      if (owner_ == Owner::Finger && e.tfinger.fingerId == finger_) position_ = FromTouch(e.tfinger.x, e.tfinger.y);
      break;
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      FingerUp(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y));
      if (owner_ == Owner::Finger && e.tfinger.fingerId == finger_) Release(FromTouch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_TEXTINPUT:
      // Bounded per frame: a held key or a huge paste cannot grow it without end.
      if (text_.size() < kMaxTextBytes) text_ += e.text.text;
      break;
    case SDL_KEYDOWN: {
      // Paste into a text field; held-down Backspace repeats as a keyboard does.
      if (SDL_IsTextInputActive() && e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
        if (char* clip = SDL_GetClipboardText()) {
          std::string pasted = clip;
          SDL_free(clip);
          // A paste goes in whole or not at all, so it is not cut in the middle of a UTF-8
          // character.
          if (text_.size() + pasted.size() <= kMaxTextBytes) text_ += pasted;
        }
        break;
      }
      if (e.key.repeat && !(e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE && SDL_IsTextInputActive())) break;
      Key k = KeyFromScancode(e.key.keysym.scancode);
      // Letters and blanks typed into a text field are text, not the game's
      // keys (E turns a copy, F takes a screenshot).
      if (SDL_IsTextInputActive() && ((k >= Key::A && k <= Key::Z) || k == Key::Space || k == Key::Tab)) break;
      if (k == Key::None) break;
      if (std::find(held_.begin(), held_.end(), k) == held_.end()) held_.push_back(k);
      // down_ lasts until Fill, so a key pressed and released between two frames is still
      // reported, though held_ has already lost it.
      if (std::find(down_.begin(), down_.end(), k) == down_.end()) down_.push_back(k);
      break;
    }
    case SDL_KEYUP: {
      Key k = KeyFromScancode(e.key.keysym.scancode);
      held_.erase(std::remove(held_.begin(), held_.end(), k), held_.end());
      break;
    }
    default: break;
  }
}

// Hands out at most one edge and one background change per call; the rest wait. A quick tap gives
// pointerDown with pointerHeld true in one call, then pointerUp with pointerHeld false in the
// next.
void InputMapper::Fill(InputSnapshot& out) {
  out.pointerDown = false;
  out.pointerUp = false;
  out.pointer = position_;
  if (edgeCount_ > 0) {
    const Edge& edge = edges_[edgeHead_];
    edgeHead_ = (edgeHead_ + 1) % kMaxEdges;
    --edgeCount_;
    out.pointerDown = edge.down;
    out.pointerUp = !edge.down;
    heldReported_ = edge.down;
    // A press is judged where it happened; later motion shows next frame.
    out.pointer = edge.position;
  }
  out.pointerHeld = heldReported_;
  out.keysDown = down_;
  out.keysHeld = held_;
  down_.clear();
  out.text = std::move(text_);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  text_.clear();
  // quit_ is not reset, so a quit is reported again in later frames.
  out.quit = quit_;
  out.redraw = redraw_;
  redraw_ = false;
  ReportTouches(fingers_, out.touches);
  out.background = false;
  out.foreground = false;
  if (appCount_ > 0) {
    (appQueue_[0] ? out.background : out.foreground) = true;
    std::copy(appQueue_ + 1, appQueue_ + appCount_, appQueue_);
    --appCount_;
  }
}

}  // namespace engine::sdl
