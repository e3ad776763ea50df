#pragma once
// A player that plays as a finger would. It reads the scene to decide (where the
// ghost lies, how the falling copy's cells lie, which bubble sides are raised)
// but acts only through pointer presses on the screen: taps, swipes, holds and
// slides, fed to the frame loop through a scripted input.
#include <glm/glm.hpp>
#include <vector>

#include "platform/ScriptedInput.h"
#include "platform/ui/Button.h"

namespace kelvano {

class PlayerBot {
 public:
  enum class Plan {
    Win,             // every copy onto its ghost, then pop the toy
    MissFirstCopy,   // drop the first copy in a wrong rotation, on purpose
  };

  // What to press on the fail screen.
  enum class AfterFail { Restart, Skip };

  explicit PlayerBot(engine::ScriptedInput& finger) : finger_(finger) {}

  void SetPlan(Plan plan) {
    plan_ = plan;
    missDone_ = false;
    missCopy_ = nullptr;
  }
  void SetAfterFail(AfterFail what) { afterFail_ = what; }
  // The next time the menu shows with `level` (a counter value) passed, open
  // the level map, scroll to that level and replay it; -1 cancels.
  void ReplayFromMap(int level) { replayLevel_ = level; }
  int PendingReplay() const { return replayLevel_; }
  // Decides and acts; call once before every frame.
  void Tick();
  // Lets go of the screen and forgets any gesture in progress.
  void Reset();

  int Holds() const { return holds_; }
  int AdsClosed() const { return adsClosed_; }

  // Where a world point is on the screen, in pointer pixels (y up), as the
  // main camera shows it.
  static glm::vec2 ScreenPoint(glm::vec3 world);

  // The root object of the desktop advertising SDK's full-screen view.
  static constexpr const char* kAdViewName = "DesktopAdView";

 private:
  enum class Gesture { None, TapUp, SwipeMove, SwipeUp, Holding, Sliding, Dragging, Wait };

  bool Screens();
  // The privacy-policy window of the first scene; true while it is up.
  bool PolicyGate();
  // A full-screen advertisement; true while one covers the game.
  bool Advertisement();
  // Taps `target` once the screen has been looked at for a moment; true when it did.
  bool PressWhenReady(engine::Button* target);
  // The menu's map button and the map itself, while a replay is wanted (or the
  // map is up); true when it acted or is looking.
  bool LevelMap();
  bool Tutorial();
  bool Falling();
  bool Popping();
  void Tap(glm::vec2 at);
  glm::vec2 PlayAreaPoint() const;

  engine::ScriptedInput& finger_;
  Plan plan_ = Plan::Win;
  Gesture gesture_ = Gesture::None;
  int wait_ = 0;
  glm::vec2 at_{0, 0};
  std::vector<glm::vec2> path_;
  size_t pathIndex_ = 0;
  const void* holdingFor_ = nullptr;  // the copy a tutorial hold is for
  int missTaps_ = 0;
  const void* missCopy_ = nullptr;  // the copy the miss plan is turning
  bool missDone_ = false;
  const void* swipedCopy_ = nullptr;  // the copy last sent falling fast
  AfterFail afterFail_ = AfterFail::Restart;
  int replayLevel_ = -1;
  int mapLook_ = 0;  // frames the map has been up
  static constexpr int kMapLookFrames = 60;
  const void* screenSeen_ = nullptr;
  int screenFrames_ = 0;
  int adsClosed_ = 0;
  int holds_ = 0;
};

}  // namespace kelvano
