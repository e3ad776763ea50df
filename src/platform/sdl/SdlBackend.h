#pragma once
// The SDL2 backend: a window (or an offscreen surface when there is no display),
// drawing of render lists with SDL_RenderGeometry, text through SDL2_ttf, PNG
// capture through libpng, input events, the clock and asset reading through
// SDL's file layer. This header stays free of SDL so the game never sees it.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace engine {

struct SdlBackendOptions {
  // Offscreen draws into a surface with the software renderer and needs no
  // display; a windowed backend falls back to it when no window can be opened.
  bool offscreen = false;
  bool fullscreen = false;
  std::string title = "Kelvano";
  glm::ivec2 windowSize{450, 800};      // a resizable portrait window
  glm::ivec2 offscreenSize{720, 1280};  // the canvas reference size
  bool vsync = false;                   // the frame loop paces itself with WaitUntil
  bool accelerated = false;             // a GPU renderer for the window (software otherwise)
  bool antialias = true;                // one-pixel soft edges on shapes
};

class SdlBackend : public IBackend {
 public:
  explicit SdlBackend(const SdlBackendOptions& options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  glm::ivec2 ScreenSize() const override;
  void Present(const RenderList& list) override;
  bool SavePng(const RenderList& list, const std::string& path, int width = 0, int height = 0) override;
  ITextMeasurer& Text() override;
  double Now() const override;
  void PresentOver(const RenderList& list, const RenderList& shown) override;
  void WaitUntil(double seconds) override;
  void WaitForInputUntil(double seconds) override;
  // Whether input or a window event waits to be read.
  bool EventsWaiting() const;
  bool Offscreen() const override;
  Assets::Reader AssetReader() const override;
  void Poll(InputSnapshot& out) override;

  // Sets the window's size in points (a browser's canvas after a resize or a
  // rotation); the drawing size follows at the screen's pixel density.
  void SetWindowSize(glm::ivec2 size);

  // False when the font could not be opened (text is then estimated and not drawn).
  bool HasFont() const;

  // The platform's folder for this application's own files (SDL_GetPrefPath),
  // created if missing; empty when the platform has none.
  static std::string PrefPath(const std::string& organisation, const std::string& application);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
