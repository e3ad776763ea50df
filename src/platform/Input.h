#pragma once
// The primary pointer (first touch or left mouse button) and the keys, read once
// per frame into a snapshot. Screen positions are in pixels, x to the right,
// y upwards from the bottom-left corner.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class Key : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Space, Enter, Escape, Back, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

struct InputSnapshot {
  bool pointerDown = false;  // went down this frame
  bool pointerHeld = false;  // is down now (also true in the frame it went down)
  bool pointerUp = false;    // went up this frame
  glm::vec2 pointer{0, 0};   // pixels, y up
  std::vector<Key> keysDown;  // went down this frame
  std::vector<Key> keysHeld;  // down now
  bool quit = false;          // window closed / process asked to end
  bool background = false;    // the app went to the background this frame
  bool foreground = false;    // the app came back this frame
};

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
  // Escape on the desktop, the back key on Android.
  static bool BackKeyDown();
  static const InputSnapshot& Snapshot();
  static void SetSnapshot(const InputSnapshot& snapshot);
};

}  // namespace engine
