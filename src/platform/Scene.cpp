/*
 * Keeps the run's build list and turns scene names or indices into load requests. A build index is
 * a position in that list, and names are only looked up to find it. Loading itself is left to the
 * Engine: the calls here check the index and pass it to RequestLoad, with an AsyncOperation for
 * background loads. The list belongs to the current RunContext, so scenes added before an Engine
 * exists go to the standby context's list.
 */
#include "platform/Scene.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RunContext.h"

namespace engine {
namespace {
// Frames a background load takes (each frame raises progress evenly).
constexpr int kAsyncLoadFrames = 10;
SceneRegistry& Scenes() { return RunContext::Current().scenes; }
}  // namespace

Scene::~Scene() { roots_.clear(); }

void SceneManager::ClearBuildList() { Scenes().build.clear(); }

void SceneManager::AddToBuild(std::string name, Builder builder) {
  // Adding a known name again swaps its builder in place, so the build indices of all scenes stay
  // as they were.
  for (auto& e : Scenes().build)
    if (e.name == name) {
      e.builder = std::move(builder);
      return;
    }
  Scenes().build.push_back({std::move(name), std::move(builder)});
}

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(Scenes().build.size()); }

int SceneManager::BuildIndexOf(const std::string& name) {
  for (size_t i = 0; i < Scenes().build.size(); ++i)
    if (Scenes().build[i].name == name) return static_cast<int>(i);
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
  // The same object goes to the engine and back to the caller, so the caller can watch the load
  // through it.
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = Scenes().build[buildIndex].name;
  op->buildIndex = buildIndex;
  op->framesLeft = kAsyncLoadFrames;
  Engine::Current()->RequestLoad(buildIndex, op);
  return op;
}

Scene* SceneManager::GetActiveScene() {
  Engine* e = Engine::Current();
  return e ? &e->ActiveScene() : nullptr;
}

Signal<Scene&>& SceneManager::sceneLoaded() { return Scenes().loaded; }

// Used by the engine: the builder and name of a build entry.
const SceneManager::Builder* BuildListBuilder(int index, std::string* name) {
  // An index outside the list gives null and leaves `name` untouched. The pointer returned below
  // points into the list, so use it before scenes are added or cleared.
  if (index < 0 || index >= static_cast<int>(Scenes().build.size())) return nullptr;
  if (name) *name = Scenes().build[index].name;
  return &Scenes().build[index].builder;
}

}  // namespace engine
