#include "platform/Scene.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RunContext.h"

namespace engine {
namespace {
// Frames a background load takes (each frame raises progress evenly).
constexpr int kAsyncLoadFrames = 10;
SceneRegistry& S() { return RunContext::Current().scenes; }
}  // namespace

Scene::~Scene() { roots_.clear(); }

void SceneManager::ClearBuildList() { S().build.clear(); }

void SceneManager::AddToBuild(std::string name, Builder builder) {
  for (auto& e : S().build)
    if (e.name == name) {
      e.builder = std::move(builder);
      return;
    }
  S().build.push_back({std::move(name), std::move(builder)});
}

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

int SceneManager::BuildIndexOf(const std::string& name) {
  for (size_t i = 0; i < S().build.size(); ++i)
    if (S().build[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  LoadScene(index);
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not in the build list");
    return;
  }
  Engine::Current()->RequestLoad(buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not in the build list");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = S().build[buildIndex].name;
  op->buildIndex = buildIndex;
  op->framesLeft = kAsyncLoadFrames;
  Engine::Current()->RequestLoad(buildIndex, op);
  return op;
}

Scene* SceneManager::GetActiveScene() {
  Engine* e = Engine::Current();
  return e ? &e->ActiveScene() : nullptr;
}

Signal<Scene&>& SceneManager::sceneLoaded() { return S().loaded; }

// Used by the engine: the builder and name of a build entry.
const SceneManager::Builder* BuildListBuilder(int index, std::string* name) {
  if (index < 0 || index >= static_cast<int>(S().build.size())) return nullptr;
  if (name) *name = S().build[index].name;
  return &S().build[index].builder;
}

}  // namespace engine
