#pragma once
// A window on an X display can be destroyed by another client (`xdotool
// windowclose`, a window manager's kill). Xlib then reports the next request on
// it as an error, and its default handler ends the process on the spot, with
// nothing saved. The watch takes those errors for the window's loss instead, so
// the run ends as a closed window ends it. On any other video driver it does
// nothing.
#include <SDL.h>

namespace engine::sdl {

class X11WindowWatch {
 public:
  explicit X11WindowWatch(SDL_Window* window);
  ~X11WindowWatch();
  X11WindowWatch(const X11WindowWatch&) = delete;
  X11WindowWatch& operator=(const X11WindowWatch&) = delete;

  // True once the window is gone.
  bool Lost() const;
  // The display connection's file descriptor, readable when the server has
  // sent something (input, a window event); -1 when unknown.
  int ConnectionFd() const;
  // Waits for the display's answers to every request made so far, so their
  // errors reach the watch (before the window's last requests are left to the
  // video subsystem's own shutdown, which restores the handler that exits).
  void Flush();

 private:
  // Unused where SDL has no X11 driver.
  [[maybe_unused]] void* display_ = nullptr;
  [[maybe_unused]] void* library_ = nullptr;
  [[maybe_unused]] bool installed_ = false;
};

}  // namespace engine::sdl
