// The "loading" scene between two plays: a canvas with the loading label and a
// bubble row that follows the background load of the game scene.
#include "app/ScreenLoadingScene.h"
#include "app/scenes/MenuScreens.h"
#include "app/scenes/SceneBuilders.h"
#include "localization/DLocalizationManager.h"
#include "platform/Scene.h"
#include "platform/ui/Ui.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/UiBuild.h"

namespace kelvano {

void BuildLoadingScene(engine::Scene&) {
  using namespace ui;
  engine::GameObject& canvasObject = engine::GameObject::Create("Canvas", nullptr, false);
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  // The same look as the menu's bar, so the two read as one loading.
  Panel(canvasObject, "Background", Fill(), palette::kSky, 0).raycastTarget = true;
  engine::Image& card = Panel(canvasObject, "Card", At({0.5f, 0.5f}, {0, 0}, {600, 300}), palette::kPanel, 48);
  card.raycastTarget = false;
  Label(card.gameObject(), "LoadingText", At({0.5f, 1}, {0, -80}, {540, 90}),
        DLocalizationManager::Instance().GetLocalText("loading_text"), 54, palette::kPrimary, true);
  auto bubbles = BuildBubbleRow(card.gameObject(), At({0.5f, 0}, {0, 95}, {520, 100}), 5);
  // Empty until the screen's first step: the load has not begun.
  ShowBubbleFill(bubbles, 0);

  auto& screen = canvasObject.AddComponent<ScreenLoadingScene>();
  screen._bubbleItems = std::move(bubbles);
  canvasObject.SetActive(true);
}

}  // namespace kelvano
