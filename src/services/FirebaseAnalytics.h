#pragma once
// Level events for the event analytics SDK. One app-wide component that
// survives scene changes; the level code reaches it through IsAwake/Instance.
//
// The SDK's dependency check completes on a thread of the SDK's choosing. Its
// continuation only logs, stores the application handle and sends
// "INIT_FIREBASE", so the handle sits behind a lock in a slot the continuation
// shares: the component may be gone by the time the check answers.
#include <memory>
#include <mutex>

#include "core/Singleton.h"
#include "platform/services/AnalyticsSdk.h"

namespace kelvano {

class FirebaseAnalytics : public Singleton<FirebaseAnalytics> {
 public:
  void Awake() override;
  void Start() override;

  // Called by the bootstrap at start; the work happens in Start.
  void InitGame();

  void SendLogStartLevel(int level);    // "StartLevel_" + level
  void SendLogEndLevel(int level);      // "CompleteLevel_" + level
  void SendLogRestartLevel(int level);  // "RestartLevel_" + level

  // The SDK's default application handle; empty until a check came back available.
  engine::AnalyticsApp firebaseApp() const;

 private:
  struct AppSlot {
    mutable std::mutex mutex;
    engine::AnalyticsApp app;
  };

  static void OnDependencyCheck(engine::DependencyStatus status, const std::shared_ptr<AppSlot>& slot);
  static void Send(const std::string& name);

  std::shared_ptr<AppSlot> _app = std::make_shared<AppSlot>();
};

}  // namespace kelvano
