/*
 * Sends level events to the analytics SDK and fetches its application handle in the background.
 * Start requests the dependency check, whose answer fills the shared slot that firebaseApp reads.
 * Send does not consult that slot, so events are passed on whether or not the check has answered.
 */
#include "services/FirebaseAnalytics.h"

#include <string>

#include "platform/Log.h"
#include "platform/services/Services.h"

namespace kelvano {

void FirebaseAnalytics::Awake() { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

void FirebaseAnalytics::Start() {
  engine::Log::Info("Init FirebaseAnalytics");
  // The lambda holds its own shared_ptr and not this, so the slot outlives the component if the
  // answer comes late.
  std::shared_ptr<AppSlot> slot = _app;
  engine::Services::Analytics().CheckDependencies(
      [slot](engine::DependencyStatus status) { OnDependencyCheck(status, slot); });
}

// May run on any thread: touches nothing but the log, the slot and the SDK.
void FirebaseAnalytics::OnDependencyCheck(engine::DependencyStatus status, const std::shared_ptr<AppSlot>& slot) {
  const std::string name(engine::DependencyStatusName(status));
  engine::Log::Info("FirebaseAnalytics" + name);
  if (status != engine::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all Firebase dependencies: " + name);
    // The slot keeps its default handle, and INIT_FIREBASE is not sent.
    return;
  }
  engine::IAnalyticsSdk& sdk = engine::Services::Analytics();
  engine::AnalyticsApp app = sdk.DefaultApp();
  {
    // Held for the assignment alone; the SDK calls before and after run unlocked.
    std::lock_guard lock(slot->mutex);
    slot->app = app;
  }
  sdk.LogEvent("INIT_FIREBASE");
  engine::Log::Info("firebaseApp" + app.ToString());
}

void FirebaseAnalytics::InitGame() {}

engine::AnalyticsApp FirebaseAnalytics::firebaseApp() const {
  // The handle is copied out while the lock is held, so a caller never sees one half written.
  std::lock_guard lock(_app->mutex);
  return _app->app;
}

void FirebaseAnalytics::Send(const std::string& name) {
  // A plain line: an event is news, and a browser's console shows error lines as faults.
  engine::Log::Info(name);
  engine::Services::Analytics().LogEvent(name);
}

void FirebaseAnalytics::SendLogStartLevel(int level) { Send("StartLevel_" + std::to_string(level)); }
void FirebaseAnalytics::SendLogEndLevel(int level) { Send("CompleteLevel_" + std::to_string(level)); }
void FirebaseAnalytics::SendLogRestartLevel(int level) { Send("RestartLevel_" + std::to_string(level)); }

}  // namespace kelvano
