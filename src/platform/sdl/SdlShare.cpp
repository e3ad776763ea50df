#include "platform/sdl/SdlShare.h"

#include <SDL.h>

namespace engine {

ShareResult SdlShareService::Share(const std::string&, const std::string& text, const std::string&) {
  // Without a window (headless) SDL has no clipboard to write to.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return ShareResult::Failed;
  return SDL_SetClipboardText(text.c_str()) == 0 ? ShareResult::Copied : ShareResult::Failed;
}

}  // namespace engine
