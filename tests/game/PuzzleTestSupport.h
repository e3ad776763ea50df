#pragma once
// Small puzzle worlds built in code: figure data, a play scene with the play
// driver, level controller, input controller and anchors, and a camera for
// presses on the toy.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "doubles/ScopedFakeServices.h"
#include "game/Boards.h"
#include "game/FigureFactory.h"
#include "game/FigureObject.h"
#include "game/InputsController.h"
#include "game/KelvanoGame.h"
#include "game/LevelAssets.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "game/ScreenGame.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/World.h"
#include "profile/DataManager.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"

namespace puzzle_test {

using kelvano::AngelTypeEnum;
using kelvano::FigureData;
using kelvano::TypeFigureEnum;

inline std::string Str(glm::vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " is not " << Str(expected);
}

inline kelvano::PopitColor Popit(glm::vec4 base) {
  kelvano::PopitColor c;
  c._baseColor = base;
  c._hColor = glm::vec4(1, 1, 1, 0.5f);
  c._sColor = glm::vec4(0, 0, 0, 0.5f);
  return c;
}

// A figure at `position`; its base pose is layout Angel0.
inline FigureData MakeFigure(TypeFigureEnum type, glm::vec3 position, std::array<std::vector<glm::vec3>, 4> layouts,
                             std::vector<glm::vec3> kicks = {}) {
  FigureData data;
  data._typeFigure = type;
  data._position = position;
  data._partFigures = layouts[0];
  for (size_t i = 0; i < 4; ++i) data._default[i].PositionsList = layouts[i];
  data._offsetPositionsList = std::move(kicks);
  data._bubbleItem._onPopitColor = Popit({0.9f, 0.3f, 0.2f, 1});
  data._bubbleItem._offPopitColor = Popit({0.5f, 0.1f, 0.1f, 1});
  return data;
}

// Two cells: Angel0 lies right, Angel90 up, Angel180 down, Angel270 left.
inline FigureData Domino(glm::vec3 position, std::vector<glm::vec3> kicks = {}) {
  return MakeFigure(TypeFigureEnum::I, position,
                    {{{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, -1, 0}}, {{0, 0, 0}, {-1, 0, 0}}}},
                    std::move(kicks));
}

// A row of `width` cells that looks the same in every rotation state, so its
// copy always lands right.
inline FigureData Bar(glm::vec3 position, int width) {
  std::vector<glm::vec3> cells;
  for (int i = 0; i < width; ++i) cells.emplace_back(static_cast<float>(i), 0, 0);
  return MakeFigure(TypeFigureEnum::I, position, {cells, cells, cells, cells});
}

// Cells at fixed world positions, for walls and obstacles.
inline FigureData Cells(std::vector<glm::vec3> world) {
  return MakeFigure(TypeFigureEnum::One, {0, 0, 0}, {world, world, world, world});
}

inline kelvano::LevelData Level(std::vector<FigureData> figures, float base = 0.2f, float speeding = 0.05f,
                                float second = 0.075f) {
  kelvano::LevelData level;
  level._loaded = true;
  level._reward = 25;
  level._modelLevel._baseFigures = std::move(figures);
  level._baseTimestep = base;
  level._speedingTimeStep = speeding;
  level._speedingSecondTimeStep = second;
  return level;
}

inline kelvano::LevelConfig Config(std::vector<kelvano::LevelData> levels, int minRandom = 1) {
  kelvano::LevelConfig config;
  config._levelsData = std::move(levels);
  config._minRandom = minRandom;
  return config;
}

// The play scene's puzzle objects, in a headless world with fake services and
// a profile in a fresh folder.
struct PlayWorld {
  engine::ScopedFakeServices fakes;
  testing_support::TempDir dir;
  testing_support::TestWorld world;
  kelvano::KelvanoGame* game = nullptr;
  kelvano::LevelController* level = nullptr;
  kelvano::InputsController* inputs = nullptr;
  engine::GameObject* worldRoot = nullptr;
  engine::GameObject* spawn = nullptr;
  engine::GameObject* anchor = nullptr;
  engine::GameObject* effect = nullptr;
  kelvano::ScreenGame* screen = nullptr;

  explicit PlayWorld(int lastLevel = 1, float step = 1.0f / 60.0f) : world(step) {
    engine::Application::SetPersistentDataPath(dir.path());
    SetLastLevel(lastLevel);

    worldRoot = &engine::GameObject::Create("World");
    spawn = &engine::GameObject::Create("Spawn");
    spawn->transform().SetPosition({0, 20, 0});
    anchor = &engine::GameObject::Create("NewFigure");
    effect = &engine::GameObject::Create("Effect");
    effect->SetActive(false);

    auto& controllerObject = engine::GameObject::Create("LevelController");
    level = &controllerObject.AddComponent<kelvano::LevelController>();
    level->_worldTransform = worldRoot;
    level->_spawnFigureTransform = spawn;
    level->_newFigureTransform = anchor;
    level->_effectTransform = effect;
    level->_popitPosition = {{1.5f, 0, 4}, {2.5f, 0, 4}, {3.5f, 0, 4}, {4.5f, 0, 4}};
    level->_timeRotate = 0.5f;
    level->_newFigurePostion = {3, 0, 0};
    level->_newFigureAngel = {0, 180, 0};
    level->_rotateAudioClip = {"rotate"};
    level->_landingAudioClip = {"landing"};
    level->_endTetrisAudioClip = {"endTetris"};
    level->_defeatAudioClip = {"defeat"};
    level->_speedingAudioClip = {"speeding"};
    level->_effectsAudioClip = {"effects"};

    inputs = &engine::GameObject::Create("Inputs").AddComponent<kelvano::InputsController>();
    game = &engine::GameObject::Create("KelvanoGame").AddComponent<kelvano::KelvanoGame>();
    game->_levelController = level;
    game->_inputsController = inputs;
  }

  void SetLastLevel(int lastLevel) { kelvano::DataManager::Instance().SetIdLevel(lastLevel); }

  // The play screen with its two hints and block panel, registered with the
  // screen controller.
  kelvano::ScreenGame& AddPlayScreen() {
    auto& screenObject = engine::GameObject::Create("ScreenGame", nullptr, false);
    screen = &screenObject.AddComponent<kelvano::ScreenGame>();
    screen->_tutorOneTransform = &engine::GameObject::Create("TutorOne", &screenObject);
    screen->_tutorTwoTransform = &engine::GameObject::Create("TutorTwo", &screenObject);
    screen->_blockPanelTransform = &engine::GameObject::Create("BlockPanel", &screenObject);
    screen->_tutorOneTransform->SetActive(false);
    screen->_tutorTwoTransform->SetActive(false);
    screenObject.SetActive(true);
    auto& gui = engine::GameObject::Create("GUIController").AddComponent<kelvano::GUIController>();
    gui.currentScreens.emplace_back(screen);
    return *screen;
  }

  // Builds the level from a one-level list and starts the fall.
  void Start(const kelvano::LevelData& data) {
    level->Init(Config({data}, 0));
    level->StartGame();
  }

  kelvano::ModelLevel* Model() const { return level->CurrentModelLevel(); }

  // Steps until a copy is falling (at most two seconds).
  kelvano::FigureObject* WaitForCopy() {
    world.StepUntil([&] { return Model() && Model()->FigureFall(); }, 120);
    return Model() ? Model()->FigureFall() : nullptr;
  }

  // A figure that only takes part in board tests.
  kelvano::FigureObject& Obstacle(std::vector<glm::vec3> cells) {
    auto& figure = kelvano::BuildFigure(Cells(std::move(cells)), {}, nullptr);
    level->AddFallFigure(&figure);
    return figure;
  }
};

// World positions of a figure's cells, in cell order.
inline std::vector<glm::vec3> CellPositions(const kelvano::FigureObject& figure) {
  std::vector<glm::vec3> out;
  for (const auto& cell : figure.PartFigures()) out.push_back(cell->transform().position());
  return out;
}

inline std::vector<glm::vec3> LocalCells(const kelvano::FigureObject& figure) {
  std::vector<glm::vec3> out;
  for (const auto& cell : figure.PartFigures()) out.push_back(cell->transform().localPosition());
  return out;
}

}  // namespace puzzle_test
