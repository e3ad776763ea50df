#include "platform/Templates.h"

#include <map>

#include "platform/Log.h"
#include "platform/RunContext.h"

namespace engine {
namespace {
std::map<std::string, Templates::Factory>& Registry() { return RunContext::Current().templates; }
}  // namespace

void Templates::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }
bool Templates::Has(const std::string& name) { return Registry().count(name) > 0; }

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Log::Error("Template not found: " + name);
    return nullptr;
  }
  GameObject& root = it->second(parent);
  root.name = name + "(Clone)";
  return &root;
}

void Templates::Clear() { Registry().clear(); }

}  // namespace engine
