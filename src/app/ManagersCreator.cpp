#include "app/ManagersCreator.h"

#include "core/GameManager.h"
#include "core/RuntimeConsoleConfig.h"
#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"
#include "services/FirebaseAnalytics.h"

namespace kelvano {

void ManagersCreator::Awake() {
  if (Singleton<GameManager>::IsAwake()) return;

  // The profile store first, so every manager made after it finds the profile set up.
  DataManager& data = DataManager::Instance();
  data.Init(profileName, clearProfile, defaultProfile, DLocalizationManager::Instance().language);
  // Before the first frame draws a label at the wrong size.
  GameOptions::ApplyTextScale();

  std::optional<RuntimeConsoleConfig> config = RuntimeConsoleConfig::Load();
  GameManager::Instance().Init(isDebug, curStateGame, musicAudioClip, musicValue, config);

  engine::Application::SetNeverSleep(true);
  engine::Application::SetTargetFrameRate(60);
  engine::Log::SetEnabled(!config || !config->DisableLogs);

  FirebaseAnalytics::Instance().InitGame();
}

}  // namespace kelvano
