/*
 * Starts the Facebook SDK, stops game time while the SDK reports the game hidden, and forwards app
 * events to it. Start either activates an SDK that is already initialized or asks for
 * initialization, whose answer reaches OnInitComplete through MainThreadQueue.
 */
#include "services/FBAnalytics.h"

#include <vector>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Time.h"
#include "platform/services/Services.h"

namespace kelvano {

void FBAnalytics::Awake() { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

void FBAnalytics::Start() {
  engine::Log::Info("Facebook SDK START");
  engine::IAppEventsSdk& sdk = engine::Services::AppEvents();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    engine::Log::Info("Initialize the Facebook SDK_1");
    return;
  }
  // The SDK answers on a thread of its own; the game hears it on the main thread.
  sdk.Initialize([] { engine::MainThreadQueue::Post(&FBAnalytics::OnInitComplete); },
                 [](bool gameShown) { engine::MainThreadQueue::Post([gameShown] { OnHideGame(gameShown); }); });
}

void FBAnalytics::OnInitComplete() {
  engine::IAppEventsSdk& sdk = engine::Services::AppEvents();
  // The callback carries no result, so success is read from the SDK itself.
  if (!sdk.IsInitialized()) {
    engine::Log::Info("Failed to Initialize the Facebook SDK");
    return;
  }
  sdk.ActivateApp();
  engine::Log::Info("Initialize the Facebook SDK_2");
}

// A scale of 0 stops scaled game time while hidden; showing the game sets 1, whatever the scale
// was before.
void FBAnalytics::OnHideGame(bool gameShown) { engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f); }

void FBAnalytics::LogEvent(const std::string& description, float value,
                           const std::map<std::string, engine::AnalyticsValue>& dictionary) {
  std::vector<engine::AnalyticsParameter> parameters;
  parameters.reserve(dictionary.size());
  // std::map iterates by key, so the parameters go out sorted by name.
  for (const auto& [name, v] : dictionary) parameters.push_back({name, v});
  engine::Services::AppEvents().LogAppEvent(description, value, parameters);
}

}  // namespace kelvano
