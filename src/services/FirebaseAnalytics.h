#pragma once
// Level events for the event analytics SDK. For now only the app-wide
// component the rest of the game talks to: it survives scene changes and
// accepts the calls, but does not talk to the SDK yet.
#include "app/Singleton.h"

namespace kelvano {

class FirebaseAnalytics : public Singleton<FirebaseAnalytics> {
 public:
  void Awake() override;

  // Called by the bootstrap at start.
  void InitGame();

  void SendLogStartLevel(int level);
  void SendLogEndLevel(int level);
  void SendLogRestartLevel(int level);
};

}  // namespace kelvano
