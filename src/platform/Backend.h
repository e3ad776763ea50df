#pragma once
// A backend shows frames and supplies input and a clock. The SDL backend is the
// real one; a headless run without capture uses no backend at all.
#include <string>

#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace engine {

class IBackend : public IInputSource {
 public:
  // Window or offscreen surface size in pixels.
  virtual glm::ivec2 ScreenSize() const = 0;
  virtual void Present(const RenderList& list) = 0;
  // Shows `list` over `shown`, what the screen shows now: a backend that keeps
  // its picture may draw again only where the two differ.
  virtual void PresentOver(const RenderList& list, const RenderList& shown) {
    (void)shown;
    Present(list);
  }
  // Draws `list` offscreen at width x height (0 = the list's own size) and writes
  // a PNG; false with an error line when it cannot.
  virtual bool SavePng(const RenderList& list, const std::string& path, int width = 0, int height = 0) = 0;
  virtual ITextMeasurer& Text() = 0;
  // Seconds since an arbitrary start, monotonic.
  virtual double Now() const = 0;
  // Sleeps until `seconds` (on the Now() clock); never spins.
  virtual void WaitUntil(double seconds) = 0;
  // As WaitUntil, but returns as soon as input (or any window event) waits.
  virtual void WaitForInputUntil(double seconds) { WaitUntil(seconds); }
  virtual bool Offscreen() const = 0;
  // How this device reads an asset file; empty: plain files. The engine
  // installs it in its run when the backend is attached.
  virtual Assets::Reader AssetReader() const { return {}; }
};

}  // namespace engine
