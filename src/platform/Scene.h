#pragma once
// Scenes and the scene manager. The build list names every scene with a
// builder that makes its objects; a load replaces the active scene at the end of
// the frame, and objects marked to survive move over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Signal.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Engine;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background load: progress rises over frames, then the scene replaces the
// active one at the end of a frame and isDone turns true.
struct AsyncOperation {
  std::string sceneName;
  int buildIndex = -1;
  float progress = 0;
  bool isDone = false;
  int framesLeft = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void ClearBuildList();
  static void AddToBuild(std::string name, Builder builder);
  static int SceneCountInBuildSettings();
  static int BuildIndexOf(const std::string& name);

  // Unknown names and indices log an error and load nothing.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static Scene* GetActiveScene();

  // Raised once per load, after the new scene's objects were made.
  static Signal<Scene&>& sceneLoaded();
};

}  // namespace engine
