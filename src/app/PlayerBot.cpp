#include "app/PlayerBot.h"

#include <algorithm>
#include <cmath>

#include "core/SceneNames.h"
#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/BubblePopitModel.h"
#include "game/FigureObject.h"
#include "game/InputsController.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "game/PartFigure.h"
#include "game/ScreenFail.h"
#include "game/ScreenGame.h"
#include "game/ScreenLevelMap.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "policy/PolicyView.h"
#include "profile/DataManager.h"
#include "ui/GUIController.h"
#include "ui/LevelMapNode.h"

namespace kelvano {
namespace {

glm::vec2 ScreenSize() { return engine::Engine::Current()->ScreenSize(); }

bool Visible(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

glm::vec2 CentreOf(engine::GameObject& o) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  if (!rt) return ScreenSize() * 0.5f;
  engine::UiRect r = rt->GetScreenRect(ScreenSize());
  return r.min + r.size * 0.5f;
}

ScreenGame* ShownPlayScreen() {
  if (!GUIController::IsAwake()) return nullptr;
  ScreenGame* s = GUIController::Instance().FoundScreen<ScreenGame>();
  return s && s->IsShowed() ? s : nullptr;
}

}  // namespace

glm::vec2 PlayerBot::ScreenPoint(glm::vec3 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {0, 0};
  cam->SetTarget(ScreenSize());
  glm::vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void PlayerBot::Reset() {
  if (finger_.IsDown()) finger_.Up();
  gesture_ = Gesture::None;
  path_.clear();
  holdingFor_ = nullptr;
}

glm::vec2 PlayerBot::PlayAreaPoint() const {
  glm::vec2 size = ScreenSize();
  return {size.x * 0.5f, size.y * 0.55f};
}

void PlayerBot::Tap(glm::vec2 at) {
  finger_.Down(at);
  gesture_ = Gesture::TapUp;
}

void PlayerBot::Tick() {
  switch (gesture_) {
    case Gesture::TapUp:
      finger_.Up();
      gesture_ = Gesture::Wait;
      wait_ = 2;  // let the rotation show before looking again
      return;
    case Gesture::SwipeMove:
      // 30 px right and 40 px down: a fast-fall swipe however the timer stands.
      finger_.Move(at_ + glm::vec2(30, -40));
      gesture_ = Gesture::SwipeUp;
      return;
    case Gesture::SwipeUp:
      finger_.Up();
      gesture_ = Gesture::Wait;
      wait_ = 2;
      return;
    case Gesture::Dragging:
      if (pathIndex_ < path_.size()) {
        finger_.Move(path_[pathIndex_++]);
        return;
      }
      finger_.Up();
      path_.clear();
      gesture_ = Gesture::Wait;
      wait_ = 3;
      return;
    case Gesture::Wait:
      if (--wait_ > 0) return;
      gesture_ = Gesture::None;
      break;
    case Gesture::Holding:
    case Gesture::Sliding:
    case Gesture::None:
      break;
  }
  if (Screens()) return;
  if (!KelvanoGame::IsAwake() || KelvanoGame::Instance().IsEndGame()) {
    Reset();
    return;
  }
  if (Tutorial()) return;
  if (Falling()) return;
  Popping();
}

bool PlayerBot::Screens() {
  if (gesture_ != Gesture::None) return false;
  if (Advertisement()) return true;
  if (PolicyGate()) return true;
  if (!GUIController::IsAwake()) return false;
  if (LevelMap()) return true;
  GUIController& gui = GUIController::Instance();
  engine::Button* target = nullptr;
  GUIScreen* screen = nullptr;
  if (auto* win = gui.FoundScreen<ScreenWin>(); win && win->IsShowed()) {
    screen = win;
    target = win->_nextLevelButton.get();
  } else if (auto* fail = gui.FoundScreen<ScreenFail>(); fail && fail->IsShowed()) {
    screen = fail;
    target = (afterFail_ == AfterFail::Skip ? fail->_skipButton : fail->_restartButton).get();
  } else if (auto* menu = gui.FoundScreen<ScreenMenu>(); menu && menu->IsShowed()) {
    screen = menu;
    target = menu->_playButton.get();
  }
  if (!screen) {
    screenSeen_ = nullptr;
    return false;
  }
  // Look at a screen for a moment before pressing, as a player would.
  if (screen != screenSeen_) {
    screenSeen_ = screen;
    screenFrames_ = 0;
  }
  PressWhenReady(target);
  return true;
}

bool PlayerBot::LevelMap() {
  GUIController& gui = GUIController::Instance();
  ScreenLevelMap* map = gui.FoundScreen<ScreenLevelMap>();
  if (!map) return false;
  if (!map->IsShowed()) {
    mapLook_ = 0;
    // From the menu, once the wanted level is behind the player.
    ScreenMenu* menu = gui.FoundScreen<ScreenMenu>();
    if (replayLevel_ < 0 || !menu || !menu->IsShowed() || DataManager::Instance().LastLevel() <= replayLevel_)
      return false;
    if (menu != screenSeen_) {
      screenSeen_ = menu;
      screenFrames_ = 0;
    }
    PressWhenReady(menu->_mapButton.get());
    return true;
  }
  if (map != screenSeen_) {
    screenSeen_ = map;
    screenFrames_ = 0;
  }
  // A first look over the whole map, as a player takes in a new screen.
  if (++mapLook_ < kMapLookFrames) return true;
  // Without a replay to make, the map's next level is the one to play.
  const int level = replayLevel_ >= 0 ? replayLevel_ : map->Counter();
  const float view = map->_viewport ? map->_viewport->rect(ScreenSize()).size.y : 0.0f;
  const float y = map->StopPosition(level).y;
  LevelMapNode* node = map->NodeOf(level);
  if (node && node->_bubbleImage && y > map->_nodeSpacing * 0.5f && y < view - map->_nodeSpacing * 0.5f) {
    if (PressWhenReady(node->_button.get()) && replayLevel_ == level) replayLevel_ = -1;
    return true;
  }
  if (++screenFrames_ < 24 || !map->_viewport) return true;
  // Drag the path until the stop is well inside the view: a finger moving up
  // brings lower levels into view.
  const engine::UiRect r = map->_viewport->GetScreenRect(ScreenSize());
  const glm::vec2 from = r.min + r.size * 0.5f;
  const float direction = y < view * 0.5f ? 1.0f : -1.0f;
  path_.clear();
  for (int i = 1; i <= 12; ++i) path_.push_back(from + glm::vec2(0, direction * r.size.y * 0.03f * static_cast<float>(i)));
  finger_.Down(from);
  pathIndex_ = 0;
  gesture_ = Gesture::Dragging;
  screenFrames_ = 0;
  return true;
}

bool PlayerBot::PressWhenReady(engine::Button* target) {
  if (++screenFrames_ < 24 || !target || !target->gameObject().activeInHierarchy() || !target->interactable)
    return false;
  Tap(CentreOf(target->gameObject()));
  screenFrames_ = 0;
  return true;
}

bool PlayerBot::Advertisement() {
  // A full-screen ad is a canvas of its own at the root of a scene, above everything.
  engine::Engine* e = engine::Engine::Current();
  if (!e) return false;
  engine::GameObject* ad = nullptr;
  for (engine::Scene* scene : {&e->ActiveScene(), &e->PersistentScene()})
    for (auto& root : scene->Roots())
      if (!ad && root && root->name == kAdViewName && root->activeInHierarchy()) ad = root.get();
  if (!ad) return false;
  if (ad != screenSeen_) {
    screenSeen_ = ad;
    screenFrames_ = 0;
  }
  engine::GameObject* back = ad->FindChild("Back");
  engine::GameObject* closeObject = back ? back->FindChild("Close") : nullptr;
  engine::Button* close = closeObject ? closeObject->GetComponent<engine::Button>() : nullptr;
  if (!close) return true;
  // A rewarded video pays only when watched to the end; until then its button
  // only skips it.
  auto* label = closeObject->GetComponentInChildren<engine::Text>();
  if (label && label->text() == "Skip") return true;
  if (PressWhenReady(close)) ++adsClosed_;
  return true;
}

bool PlayerBot::PolicyGate() {
  // Only the first scene has the window; no need to search the others each frame.
  engine::Engine* e = engine::Engine::Current();
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!e || !scene || scene->name() != kPolicyScene) return false;
  PolicyView* view = e->FindObjectOfType<PolicyView>();
  PolicyWindow* window = view ? view->Window() : nullptr;
  if (!window || !window->gameObject().activeInHierarchy()) return false;
  if (window != screenSeen_) {
    screenSeen_ = window;
    screenFrames_ = 0;
  }
  // The window fades in; a press before it is fully there could be a press
  // the player never meant.
  if (view->transitionCanvas && view->transitionCanvas->alpha < 1.0f) return true;
  PressWhenReady(window->okButton.get());
  return true;
}

bool PlayerBot::Tutorial() {
  ScreenGame* screen = ShownPlayScreen();
  if (!screen) return false;
  LevelController* level = KelvanoGame::Instance().LevelController();
  ModelLevel* model = level ? level->CurrentModelLevel() : nullptr;
  if (gesture_ == Gesture::Holding) {
    // The hint hides when the hold has counted; keep holding until that copy lands.
    FigureObject* fall = model ? model->FigureFall() : nullptr;
    if (fall && fall == holdingFor_) return true;
    finger_.Up();
    gesture_ = Gesture::Wait;
    wait_ = 2;
    holdingFor_ = nullptr;
    return true;
  }
  if (gesture_ != Gesture::None) return false;
  if (screen->_rotateButton && screen->_rotateButton->gameObject().activeInHierarchy()) {
    Tap(CentreOf(screen->_rotateButton->gameObject()));
    return true;
  }
  if (Visible(screen->_tutorTwoTransform)) {
    finger_.Down(PlayAreaPoint());
    gesture_ = Gesture::Holding;
    holdingFor_ = model ? model->FigureFall() : nullptr;
    ++holds_;
    return true;
  }
  return false;
}

bool PlayerBot::Falling() {
  if (gesture_ != Gesture::None) return gesture_ != Gesture::Sliding;
  LevelController* level = KelvanoGame::Instance().LevelController();
  InputsController* input = KelvanoGame::Instance().InputController();
  ModelLevel* model = level ? level->CurrentModelLevel() : nullptr;
  FigureObject* fall = model ? model->FigureFall() : nullptr;
  if (!fall || !input || !input->IsEnableInput()) return false;
  // Once a copy falls fast, leave it be: it is committed to where it lands.
  if (fall == swipedCopy_ && model->Timestep() == model->SpeedingTimeStep()) return false;
  bool lined = fall->LinesUpWithBase();
  if (plan_ == Plan::MissFirstCopy && !missDone_) {
    // Turn the copy away from its ghost, then let it drop. A figure that looks
    // the same every way round cannot be missed by turning: it drops as it is
    // and the next copy is the one to miss.
    if (missCopy_ != fall) {
      missCopy_ = fall;
      missTaps_ = 0;
    }
    if (lined && missTaps_ < 4) {
      ++missTaps_;
      Tap(PlayAreaPoint());
      return true;
    }
    if (!lined) missDone_ = true;
    lined = true;
  }
  if (!lined) {
    Tap(PlayAreaPoint());
    return true;
  }
  at_ = PlayAreaPoint();
  finger_.Down(at_);
  gesture_ = Gesture::SwipeMove;
  swipedCopy_ = fall;
  return true;
}

bool PlayerBot::Popping() {
  ScreenGame* screen = ShownPlayScreen();
  if (screen && Visible(screen->_blockPanelTransform)) return false;
  LevelController* level = KelvanoGame::Instance().LevelController();
  ModelLevel* model = level ? level->CurrentModelLevel() : nullptr;
  if (!model) return false;
  if (gesture_ == Gesture::Sliding) {
    if (pathIndex_ < path_.size()) {
      finger_.Move(path_[pathIndex_++]);
      return true;
    }
    finger_.Up();
    gesture_ = Gesture::Wait;
    wait_ = 3;  // the other sides rise a moment after each pop
    return true;
  }
  if (gesture_ != Gesture::None) return false;
  std::vector<glm::vec2> raised;
  for (auto& copy : model->FallsObjects()) {
    if (!copy) continue;
    for (auto& bubble : copy->BubbleItem().BubblesItem()) {
      if (!bubble) continue;
      for (auto* side : {bubble->_forwardBubbleItemItem.get(), bubble->_backBubbleItemItem.get()})
        if (side && side->CanPopNow()) raised.push_back(ScreenPoint(side->transform().position()));
    }
  }
  if (raised.empty()) return false;
  // A player pops the toy in no fixed order: any raised side next, and now and
  // then a slide on from it to another one, popping what lies between. The
  // run's random stream decides, so --seed replays the same order.
  const glm::vec2 first = raised[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(raised.size())))];
  if (raised.size() > 1 && engine::Random::Range(0, 4) == 0) {
    path_ = {raised[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(raised.size())))]};
    finger_.Down(first);
    pathIndex_ = 0;
    gesture_ = Gesture::Sliding;
    return true;
  }
  Tap(first);
  return true;
}

}  // namespace kelvano
