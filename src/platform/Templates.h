#pragma once
// Object templates: factories that build an object tree under a parent from
// data. Scene data names a template; Instantiate makes a fresh copy, named
// "<template>(Clone)" like every copy made from a template.
#include <functional>
#include <string>

#include "platform/Object.h"

namespace engine {

class Templates {
 public:
  // Builds the object under `parent` (null: the active scene's root) and
  // returns its root. The factory names the root itself.
  using Factory = std::function<GameObject&(GameObject* parent)>;

  static void Register(const std::string& name, Factory factory);
  static bool Has(const std::string& name);
  // Null with an error line when the name is unknown.
  static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
  static void Clear();
};

}  // namespace engine
