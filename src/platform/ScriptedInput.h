#pragma once
// Input from a script instead of a device: the tests' fingers and keys, and the
// player bot's. A press and its release are edges of separate frames, as a real
// device reports them.
#include <set>
#include <vector>

#include "platform/Input.h"

namespace engine {

class ScriptedInput : public IInputSource {
 public:
  void Poll(InputSnapshot& out) override;

  void Down(glm::vec2 pos);
  void Move(glm::vec2 pos);
  void Up();
  void PressKey(Key key);  // down for one frame
  void Type(const std::string& text);  // reaches the next frame's snapshot
  void HoldKey(Key key);
  void ReleaseKey(Key key);
  // Fingers besides the primary pointer, by a number of the test's choosing.
  void TouchDown(long long id, glm::vec2 pos);
  void TouchMove(long long id, glm::vec2 pos);
  void TouchUp(long long id);
  void Quit() { quit_ = true; }
  void Background(bool toBackground);
  bool IsDown() const { return down_; }
  glm::vec2 Position() const { return pos_; }

 private:
  glm::vec2 pos_{0, 0};
  bool down_ = false;
  bool pendingDown_ = false;
  bool pendingUp_ = false;
  bool quit_ = false;
  bool background_ = false, foreground_ = false;
  std::vector<Touch> touches_;
  std::set<Key> held_;
  std::vector<Key> pressed_;
  std::vector<Key> once_;
  std::string text_;
};

}  // namespace engine
