/*
 * Sets up a run's random seed and language, hands out process-wide slot numbers for Keep, and
 * picks the current engine's context or the standby one.
 */
#include "platform/RunContext.h"

#include "platform/Engine.h"

namespace engine {

RunContext::RunContext() : random(std::random_device{}()) { app.language = LanguageFromEnvironment(); }

std::size_t RunContext::NewKeepSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

RunContext& RunContext::Current() {
  if (Engine* e = Engine::Current()) return e->Context();
  static RunContext standby;
  return standby;
}

}  // namespace engine
