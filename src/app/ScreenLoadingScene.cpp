#include "app/ScreenLoadingScene.h"

#include "core/GameManager.h"
#include "ui/ScreenFakeLoading.h"

namespace kelvano {

void ScreenLoadingScene::Start() { StartCoroutine(LoadGameScene()); }

void ScreenLoadingScene::Update() {
  if (asyncLoad) ChangeVisualLoad(_helperValue * asyncLoad->progress);
}

void ScreenLoadingScene::ChangeVisualLoad(float value) { ShowBubbleFill(_bubbleItems, value); }

engine::Routine ScreenLoadingScene::LoadGameScene() {
  co_await engine::NextFrame{};
  GameManager::Instance().RestoreMenu();
  ChangeVisualLoad(0);
  _helperValue = _helperGameValue;
  asyncLoad = engine::SceneManager::LoadSceneAsync(kGameSceneName);
  co_await engine::NextFrame{};
  // The menu's own bar takes over from here once the game scene is up.
  ChangeVisualLoad(_helperValue);
  asyncLoad.reset();
}

}  // namespace kelvano
