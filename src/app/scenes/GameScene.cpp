// The game scene "game_universal": the bootstrap, the camera, the puzzle's world
// with its level controller, the play driver and touch input, and the screens.
#include <cmath>

#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "app/MainMenuGame.h"
#include "app/ManagersCreator.h"
#include "app/scenes/GameContent.h"
#include "app/scenes/SceneBuilders.h"
#include "app/scenes/UiBuild.h"
#include "game/Boards.h"
#include "game/FigureFactory.h"
#include "game/InputsController.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/ui/Ui.h"
#include "platform/Templates.h"
#include "platform/services/Services.h"
#include "ui/CustomToastService.h"
#include "ui/GUIController.h"

namespace kelvano {
namespace {

using engine::GameObject;

// Names of every screen template the game scene creates, bottom layer first.
const std::vector<std::string>& ScreenNames() {
  static const std::vector<std::string> names = {
      "ScreenGame",  "ScreenMenu",      "ScreenTop",       "ScreenWin",         "ScreenFail",     "ScreenExtraLife",
      "ScreenExtraTime", "ScreenFakeLoading", "ScreenSetting", "ScreenMessageExit", "ScreenShopSkin"};
  return names;
}

engine::Material Flat(const char* name, engine::Color color) {
  engine::Material m;
  m.name = name;
  m.SetColor("_Color", color);
  return m;
}

// A ring of sparkles; the look comes from the renderers, the motion from the
// tweens the level controller starts on its parent.
GameObject& Sparkles(GameObject& parent, const char* name, int count, float radius, glm::vec3 centre) {
  GameObject& root = GameObject::Create(name, &parent, false);
  root.transform().SetLocalPosition(centre);
  static const engine::Color colors[] = {
      {1.0f, 0.84f, 0.25f, 1}, {1.0f, 0.42f, 0.62f, 1}, {0.35f, 0.85f, 1.0f, 1}, {0.6f, 1.0f, 0.45f, 1}};
  for (int i = 0; i < count; ++i) {
    GameObject& s = GameObject::Create("Spark", &root);
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    float r = radius * (0.6f + 0.4f * engine::Random::Value());
    s.transform().SetLocalPosition({r * std::cos(a), r * std::sin(a), -0.5f});
    float size = 0.25f + 0.2f * engine::Random::Value();
    s.transform().SetLocalScale({size, size, size});
    auto& renderer = s.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::MeshKind::Disc;
    renderer.SetSharedMaterial(Flat("Spark", colors[i % 4]));
  }
  return root;
}

void BuildWorld(const GameContent& content, GameObject*& levelObject) {
  const PlaySceneData& play = content.play;

  GameObject& camObject = GameObject::Create("Main Camera");
  camObject.transform().SetPosition(play._camera._position);
  auto& cam = camObject.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = play._camera._orthographicSize;
  cam.background = {0.56f, 0.80f, 0.98f, 1};

  GameObject& level = GameObject::Create("LevelController", nullptr, false);
  levelObject = &level;
  GameObject& worldT = GameObject::Create("World", &level);
  GameObject& spawn = GameObject::Create("SpawnPoint", &level);
  spawn.transform().SetPosition(play._spawnPosition);
  GameObject& anchor = GameObject::Create("NewFigure", &level);
  GameObject& travel = Sparkles(level, "TravelEffect", 14, 2.6f, {3.5f, 4.0f, 0});
  std::vector<engine::Ref<GameObject>> winEffects;
  winEffects.emplace_back(&Sparkles(level, "Confetti", 28, 5.0f, {3.5f, 5.0f, 0}));
  winEffects.emplace_back(&Sparkles(level, "Fireworks", 18, 3.0f, {3.5f, 8.5f, 0}));
  Boards& boards = BuildBoards(play, &level);

  auto& controller = level.AddComponent<LevelController>();
  controller._worldTransform = &worldT;
  controller._spawnFigureTransform = &spawn;
  controller._newFigureTransform = &anchor;
  controller._popitPosition = play._popitPosition;
  controller._effectTransform = &travel;
  controller._effectsWinTransform = winEffects;
  controller._row = play._row;
  controller._column = play._column;
  controller._boards = &boards;
  controller._timeRotate = play._timeRotate;
  controller._newFigurePostion = play._newFigurePostion;
  controller._newFigureAngel = play._newFigureAngel;
  controller._rotateAudioClip = engine::AudioClip{play._rotateAudioClip};
  controller._landingAudioClip = engine::AudioClip{play._landingAudioClip};
  controller._endTetrisAudioClip = engine::AudioClip{play._endTetrisAudioClip};
  controller._defeatAudioClip = engine::AudioClip{play._defeatAudioClip};
  controller._speedingAudioClip = engine::AudioClip{play._speedingAudioClip};
  controller._effectsAudioClip = engine::AudioClip{play._effectsAudioClip};
  controller._figureStyle = MakeFigureStyle(play);
}

void BuildScreens() {
  GameObject& canvasObject = GameObject::Create("Canvas", nullptr, false);
  auto& canvasRect = canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  GameObject& root = ui::Node(canvasObject, "Screens", ui::Fill());
  auto& gui = canvasObject.AddComponent<GUIController>();
  gui.CanvasRect = &canvasRect;
  gui.screensRoot = &root;
  gui.screenTemplates = ScreenNames();
  // The toast view sits above every screen.
  engine::Templates::Instantiate("CustomToast", &canvasObject);
  canvasObject.SetActive(true);
}

}  // namespace

void BuildGameScene(engine::Scene&) {
  const GameContent& content = GameContent::Get();

  // The bootstrap comes first: its creation hook sets up the managers before
  // any other component of the scene wakes.
  GameObject& boot = GameObject::Create("ManagersCreator", nullptr, false);
  auto& creator = boot.AddComponent<ManagersCreator>();
  creator.isDebug = true;
  creator.musicAudioClip = engine::AudioClip{"music_theme"};
  creator.musicValue = 0.6f;
  creator.profileName = "MainProfile";
  creator.defaultProfile = content.defaultProfile;
  boot.SetActive(true);

  // The ad controller keeps itself across reloads; a second one removes itself.
  GameObject::Create("AdmobController").AddComponent<AdmobController>();
  auto& rewarded = GameObject::Create("AdmobRewardedAds").AddComponent<AdmobRewardedAds>();
  rewarded._msgError = "message_video_failed";
  rewarded._msgSkipped = "message_video_skipped";

  GameObject* levelObject = nullptr;
  BuildWorld(content, levelObject);

  GameObject& input = GameObject::Create("InputsController", nullptr, false);
  auto& inputs = input.AddComponent<InputsController>();
  inputs._timeSpeeding = content.play._timeSpeeding;

  GameObject& driver = GameObject::Create("KelvanoGame", nullptr, false);
  auto& game = driver.AddComponent<KelvanoGame>();
  game._levelConfig = content.levelsLoaded ? &content.levels : nullptr;
  game._levelController = levelObject->GetComponent<LevelController>();
  game._inputsController = &inputs;

  GameObject& menu = GameObject::Create("MainMenuGame", nullptr, false);
  menu.AddComponent<MainMenuGame>();

  levelObject->SetActive(true);
  input.SetActive(true);
  driver.SetActive(true);
  menu.SetActive(true);
  BuildScreens();
  engine::Services::SetToast(&CustomToastService::Shared());
}

}  // namespace kelvano
