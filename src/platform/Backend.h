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
  // Draws `list` offscreen at width x height (0 = the list's own size) and writes
  // a PNG; false with an error line when it cannot.
  virtual bool SavePng(const RenderList& list, const std::string& path, int width = 0, int height = 0) = 0;
  virtual ITextMeasurer& Text() = 0;
  // Seconds since an arbitrary start, monotonic.
  virtual double Now() const = 0;
  // Sleeps until `seconds` (on the Now() clock); never spins.
  virtual void WaitUntil(double seconds) = 0;
  virtual bool Offscreen() const = 0;
  // How this device reads an asset file; empty: plain files. The engine
  // installs it in its run when the backend is attached.
  virtual Assets::Reader AssetReader() const { return {}; }
};

}  // namespace engine
