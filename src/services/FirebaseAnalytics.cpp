#include "services/FirebaseAnalytics.h"

namespace kelvano {

void FirebaseAnalytics::Awake() { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

void FirebaseAnalytics::InitGame() {}

// Not sent yet: the SDK connection comes with the analytics work.
void FirebaseAnalytics::SendLogStartLevel(int) {}
void FirebaseAnalytics::SendLogEndLevel(int) {}
void FirebaseAnalytics::SendLogRestartLevel(int) {}

}  // namespace kelvano
