#pragma once
// The primary pointer (first touch or left mouse button), every finger on the
// screen, and the keys, read once per frame into a snapshot. Screen positions
// are in pixels, x to the right, y upwards from the bottom-left corner.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

enum class Key : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Space,
  Enter,
  Escape,
  Back,
  Tab,
  Backspace,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// One finger on a touch screen. The first finger down is also the primary
// pointer, for as long as it stays down.
struct Touch {
  long long id = 0;          // the device's number for this finger, while it is down
  glm::vec2 position{0, 0};  // pixels, y up
  bool began = false;        // went down this frame
  bool ended = false;        // went up this frame (it is in the list once more)
  bool primary = false;      // this finger is the primary pointer
};

struct InputSnapshot {
  bool pointerDown = false;  // went down this frame
  bool pointerHeld = false;  // is down now (also true in the frame it went down)
  bool pointerUp = false;    // went up this frame
  glm::vec2 pointer{0, 0};   // pixels, y up
  std::vector<Key> keysDown;  // went down this frame
  std::vector<Key> keysHeld;  // down now
  bool quit = false;          // window closed / process asked to end
  bool background = false;    // the app went to the background (was hidden) this frame
  bool foreground = false;    // the app came back (is shown again) this frame
  bool redraw = false;        // what the screen showed was lost: draw it again
  std::vector<Touch> touches;  // every finger down now or lifted this frame
  // UTF-8 typed (or pasted) this frame, while text input is on.
  std::string text;
};

// One frame's report of the fingers an input source keeps: each as it is now,
// then the ones reported lifted are forgotten. A finger lifted before its press
// was reported shows the press this frame and the release the next.
void ReportTouches(std::vector<Touch>& kept, std::vector<Touch>& out);

// Where a frame's input comes from: the SDL backend, or a test's script.
class IInputSource {
 public:
  virtual ~IInputSource() = default;
  virtual void Poll(InputSnapshot& out) = 0;
};

class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 MousePosition();
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  // Escape on the desktop, the back key on Android. False while a view laid
  // over the game owns the key, and in the frame it lets go of it.
  static bool BackKeyDown();
  // A full-screen view of a service (an advertisement) owns the back key while
  // it is open: on a phone the key goes to the ad, never to the game under it.
  static void TakeBackKey(const void* owner);
  static void ReleaseBackKey(const void* owner);
  // The back key as the view that owns it reads it.
  static bool OwnBackKeyDown();
  // Text entry: while it is on the device sends typed text (a phone shows its
  // keyboard) in the snapshot's `text`, and Ctrl+V pastes.
  static void StartTextInput();
  static void StopTextInput();
  static bool TextInputActive();
  static const InputSnapshot& Snapshot();
  static void SetSnapshot(const InputSnapshot& snapshot);
};

}  // namespace engine
