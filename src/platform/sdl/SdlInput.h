#pragma once
#include <string>
// SDL events to the engine's per-frame input snapshot. Presses are queued as
// edges and handed out one per frame, so a tap that goes down and up between
// two frames is seen as a press in one frame and a release in the next.
#include <SDL.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/Input.h"

namespace engine::sdl {

Key KeyFromScancode(SDL_Scancode code);

class InputMapper {
 public:
  // `target`: pixels of the render target; `window`: the size mouse events are
  // measured in (window points, which differ from pixels on high-density screens).
  void SetGeometry(glm::ivec2 target, glm::ivec2 window);
  void Handle(const SDL_Event& event);
  // Writes this frame's snapshot and starts the next frame.
  void Fill(InputSnapshot& out);
  // Ends the run as a close request does (the window was lost).
  void Quit() { quit_ = true; }

 private:
  enum class Owner { None, Mouse, Finger };
  struct Edge {
    bool down;
    glm::vec2 position;
  };
  static constexpr int kMaxEdges = 16;
  static constexpr std::size_t kMaxTextBytes = 4096;
  std::string text_;

  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromTouch(float x, float y) const;
  void Press(glm::vec2 position);
  void Release(glm::vec2 position);
  void PushEdge(bool down, glm::vec2 position);
  void ToBackground();
  void ToForeground();
  void FingerDown(SDL_FingerID id, glm::vec2 position, bool primary);
  void FingerMoved(SDL_FingerID id, glm::vec2 position);
  void FingerUp(SDL_FingerID id, glm::vec2 position);

  glm::vec2 target_{720, 1280};
  glm::vec2 window_{720, 1280};
  Owner owner_ = Owner::None;
  SDL_FingerID finger_ = 0;
  glm::vec2 position_{0, 0};
  Edge edges_[kMaxEdges]{};
  int edgeHead_ = 0, edgeCount_ = 0;
  bool heldReported_ = false;
  std::vector<Key> held_;
  std::vector<Key> down_;
  bool quit_ = false;
  bool background_ = false;
  bool redraw_ = false;
  // Every finger down, and the ones lifted since the last frame.
  std::vector<Touch> fingers_;
  // Background and foreground changes waiting to be reported, one per frame.
  bool appQueue_[4]{};
  int appCount_ = 0;
};

}  // namespace engine::sdl
