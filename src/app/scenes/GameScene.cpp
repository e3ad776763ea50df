// The game scene "game_universal": the bootstrap, the camera, the puzzle's world
// with its level controller, the play driver and touch input, and the screens.
#include "ads/AdmobBannerBack.h"
#include "ads/AdmobBannerOffset.h"
#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "ads/CameraConstantWidth.h"
#include "ads/TestAdmobController.h"
#include "app/MainMenuGame.h"
#include "app/ManagersCreator.h"
#include "app/scenes/GameContent.h"
#include "app/scenes/SceneBuilders.h"
#include "game/Boards.h"
#include "game/FigureFactory.h"
#include "game/InputsController.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/LevelResume.h"
#include "game/ParticleBurst.h"
#include "platform/Application.h"
#include "platform/Templates.h"
#include "platform/World.h"
#include "platform/services/Services.h"
#include "platform/ui/Ui.h"
#include "services/FBAnalytics.h"
#include "services/NotificationsController.h"
#include "services/TakeScreenshot.h"
#include "shop/SkinCollection.h"
#include "ui/CustomToastService.h"
#include "ui/GUIController.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {

using engine::GameObject;

// Installed by every build of the game scene. It holds no state and outlives
// every run, since the service slot keeps pointing at it after the run ends.
CustomToastService toasts;

// Names of every screen template the game scene creates, bottom layer first.
const std::vector<std::string>& ScreenNames() {
  static const std::vector<std::string> names = {
      "ScreenGame",      "ScreenMenu",      "ScreenTop",         "ScreenWin",      "ScreenFail",
      "ScreenExtraLife", "ScreenExtraTime", "ScreenFakeLoading", "ScreenSetting",  "ScreenMessageExit",
      "ScreenShopSkin",  "ScreenLevelMap",  "ScreenLevelEditor", "ScreenMyLevels", "ScreenTextEntry"};
  return names;
}

// An effect that plays while its object is shown; the level controller only
// switches it on and off.
ParticleBurst& Effect(GameObject& parent, const char* name, ParticleBurst::Style style, glm::vec3 centre) {
  GameObject& root = GameObject::Create(name, &parent, false);
  root.transform().SetLocalPosition(centre);
  auto& burst = root.AddComponent<ParticleBurst>();
  burst._style = style;
  return burst;
}

CameraConstantWidth& BuildWorld(const GameContent& content, GameObject*& levelObject) {
  const PlaySceneData& play = content.play;

  GameObject& camObject = GameObject::Create("Main Camera");
  camObject.transform().SetPosition(play._camera._position);
  auto& cam = camObject.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = play._camera._orthographicSize;
  cam.background = {0.56f, 0.80f, 0.98f, 1};
  auto& viewKeeper = camObject.AddComponent<CameraConstantWidth>();
  viewKeeper.WidthOrHeight = 0;
  if (engine::Application::IsDevelopmentBuild()) camObject.AddComponent<TakeScreenshot>();

  GameObject& level = GameObject::Create("LevelController", nullptr, false);
  levelObject = &level;
  GameObject& worldT = GameObject::Create("World", &level);
  GameObject& spawn = GameObject::Create("SpawnPoint", &level);
  spawn.transform().SetPosition(play._spawnPosition);
  GameObject& anchor = GameObject::Create("NewFigure", &level);
  // Effects sit in front of the toy, also once it has turned and come closer.
  ParticleBurst& travel = Effect(level, "TravelEffect", ParticleBurst::Style::Swirl, {3.5f, 4.0f, -3});
  travel._count = 32;
  travel._lifeTime = 1.0f;
  travel._speed = 0.45f;
  travel._size = 0.36f;
  travel._radius = 2.6f;
  travel._follow = &anchor;
  ParticleBurst& confetti = Effect(level, "Confetti", ParticleBurst::Style::Confetti, {3.5f, 12.0f, -3});
  confetti._count = 16;
  confetti._interval = 0.3f;
  confetti._lifeTime = 1.5f;
  confetti._speed = 8.0f;
  confetti._gravity = 9.0f;
  confetti._size = 0.45f;
  confetti._area = {3.8f, 2.5f, 0};
  ParticleBurst& fireworks = Effect(level, "Fireworks", ParticleBurst::Style::Fireworks, {3.5f, 11.5f, -3.5f});
  fireworks._count = 22;
  fireworks._interval = 0.45f;
  fireworks._lifeTime = 1.2f;
  fireworks._speed = 7.0f;
  fireworks._gravity = 1.5f;
  fireworks._size = 0.38f;
  fireworks._area = {3.2f, 3.5f, 0};
  std::vector<engine::Ref<GameObject>> winEffects;
  winEffects.emplace_back(&confetti.gameObject());
  winEffects.emplace_back(&fireworks.gameObject());
  Boards& boards = BuildBoards(play, &level);

  auto& controller = level.AddComponent<LevelController>();
  controller._worldTransform = &worldT;
  controller._spawnFigureTransform = &spawn;
  controller._newFigureTransform = &anchor;
  controller._popitPosition = play._popitPosition;
  controller._effectTransform = &travel.gameObject();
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
  controller._figureStyle._bubbleSkin = &SkinCollection::DressBubbles;
  return viewKeeper;
}

// Returns the backing drawn under the banner.
AdmobBannerBack& BuildScreens() {
  GUIController& gui = BuildScreenCanvas(ScreenNames());
  GameObject& canvasObject = gui.gameObject();
  GameObject& root = *gui.screensRoot;
  // The screens end above the banner; a backing fills the banner's strip.
  engine::RectTransform::Of(root).pivot = {0.5f, 1};
  root.AddComponent<AdmobBannerOffset>();
  engine::Image& bannerBack =
      ui::Panel(canvasObject, "BannerBack", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0}}, ui::palette::kPanel, 0);
  auto& back = bannerBack.gameObject().AddComponent<AdmobBannerBack>();
  back._bannerBack = &bannerBack;
  // The toast view sits above every screen.
  engine::Templates::Instantiate("CustomToast", &canvasObject);
  canvasObject.SetActive(true);
  return back;
}

}  // namespace

GUIController& BuildScreenCanvas(const std::vector<std::string>& screenTemplates) {
  GameObject& canvasObject = GameObject::Create("Canvas", nullptr, false);
  auto& canvasRect = canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  GameObject& root = engine::UiNode(canvasObject, "Screens", ui::Fill());
  auto& gui = canvasObject.AddComponent<GUIController>();
  gui.CanvasRect = &canvasRect;
  gui.screensRoot = &root;
  gui.screenTemplates = screenTemplates;
  return gui;
}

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

  // Made once per process; it keeps itself across reloads.
  FBAnalytics::Instance();
  GameObject::Create("NotificationsController").AddComponent<NotificationsController>();

  // The ad controller keeps itself across reloads; a second one removes itself
  // with its whole object. The rewarded-video controller rides on the same
  // object: the ad controller sets it up only once per run, so a copy made
  // with each scene would never get an ad.
  const AdsSettings& adsSettings = AdsSettings::Get();
  GameObject& adsObject = GameObject::Create("AdmobController", nullptr, false);
  adsObject.AddComponent<AdmobController>().ApplySettings(adsSettings);
  auto& rewarded = adsObject.AddComponent<AdmobRewardedAds>();
  rewarded._msgError = adsSettings.msgError;
  rewarded._msgSkipped = adsSettings.msgSkipped;
  if (engine::Application::IsDevelopmentBuild()) adsObject.AddComponent<TestAdmobController>();
  adsObject.SetActive(true);

  GameObject* levelObject = nullptr;
  CameraConstantWidth& viewKeeper = BuildWorld(content, levelObject);

  GameObject& input = GameObject::Create("InputsController", nullptr, false);
  auto& inputs = input.AddComponent<InputsController>();
  inputs._timeSpeeding = content.play._timeSpeeding;

  GameObject& driver = GameObject::Create("KelvanoGame", nullptr, false);
  auto& game = driver.AddComponent<KelvanoGame>();
  game._levelConfig = content.levelsLoaded ? &content.levels : nullptr;
  game._levelController = levelObject->GetComponent<LevelController>();
  game._inputsController = &inputs;
  driver.AddComponent<LevelResume>();

  GameObject& menu = GameObject::Create("MainMenuGame", nullptr, false);
  menu.AddComponent<MainMenuGame>();

  levelObject->SetActive(true);
  input.SetActive(true);
  driver.SetActive(true);
  menu.SetActive(true);
  viewKeeper._bannerBack = &BuildScreens();
  engine::Services::SetToast(&toasts);
}

}  // namespace kelvano
