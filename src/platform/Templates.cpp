/*
 * Keeps the run's object factories by name and calls one to build a copy. The map lives in the
 * current RunContext, and registering a name again replaces its factory.
 */
#include "platform/Templates.h"

#include <map>

#include "platform/Log.h"
#include "platform/RunContext.h"

namespace engine {
namespace {
std::map<std::string, Templates::Factory>& Factories() { return RunContext::Current().templates; }
}  // namespace

void Templates::Register(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }
bool Templates::Has(const std::string& name) { return Factories().count(name) > 0; }

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
  auto it = Factories().find(name);
  if (it == Factories().end()) {
    Log::Error("Template not found: " + name);
    return nullptr;
  }
  GameObject& root = it->second(parent);
  // Set after the factory has run, so it overrides any name the factory gave the root.
  root.name = name + "(Clone)";
  return &root;
}

void Templates::Clear() { Factories().clear(); }

}  // namespace engine
