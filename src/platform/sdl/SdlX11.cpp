#include "platform/sdl/SdlX11.h"

#include <SDL_syswm.h>

#include <atomic>

namespace engine::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, Bool);

// One window per process; Xlib's error handler is process-wide too. Errors are
// read on the thread that talks to the display, which is the main thread.
std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_lost{false};
ErrorHandler g_previous = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  const bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
  // SDL frees the graphics contexts and pixmaps it made for the window while
  // it tears the gone window down; the server has dropped them already.
  const bool tied = missing || error->error_code == BadGC || error->error_code == BadPixmap;
  const unsigned long window = g_window.load();
  // The window's own id named as missing means it is gone; once it is, its
  // drawables and input selections fail the same way until the run ends.
  if (window != 0 && ((missing && error->resourceid == window) || (tied && g_lost.load()))) {
    g_lost.store(true);
    return 0;
  }
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL already has libX11 loaded; taking its functions from there keeps the
  // build free of a link to it.
  library_ = SDL_LoadObject("libX11.so.6");
  if (!library_) return;
  auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library_, "XSetErrorHandler"));
  if (!set) return;
  display_ = info.info.x11.display;
  g_window.store(info.info.x11.window);
  g_lost.store(false);
  g_previous = set(OnXError);
  installed_ = true;
}

X11WindowWatch::~X11WindowWatch() {
  if (installed_) {
    Flush();
    if (auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library_, "XSetErrorHandler"))) set(g_previous);
    g_window.store(0);
  }
  if (library_) SDL_UnloadObject(library_);
}

bool X11WindowWatch::Lost() const { return installed_ && g_lost.load(); }

int X11WindowWatch::ConnectionFd() const {
  using ConnectionNumber = int (*)(Display*);
  if (!installed_ || !display_) return -1;
  auto number = reinterpret_cast<ConnectionNumber>(SDL_LoadFunction(library_, "XConnectionNumber"));
  return number ? number(static_cast<Display*>(display_)) : -1;
}

void X11WindowWatch::Flush() {
  if (!installed_ || !display_) return;
  if (auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(library_, "XSync")))
    sync(static_cast<Display*>(display_), False);
}

#else

X11WindowWatch::X11WindowWatch(SDL_Window*) {}
X11WindowWatch::~X11WindowWatch() = default;
bool X11WindowWatch::Lost() const { return false; }
int X11WindowWatch::ConnectionFd() const { return -1; }
void X11WindowWatch::Flush() {}

#endif

}  // namespace engine::sdl
