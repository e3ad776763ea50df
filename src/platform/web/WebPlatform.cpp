#include "platform/web/WebPlatform.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>

#include "platform/CommandLine.h"
#include "platform/Log.h"

namespace engine::web {
namespace {

struct StorageState {
  std::function<void()> ready;
  bool mounted = false;
  bool running = false;           // a write to IndexedDB is under way
  unsigned long long asked = 0;   // sync requests so far
  unsigned long long started = 0; // requests covered by the running write
  unsigned long long synced = 0;  // requests covered by the last write that finished
  int failures = 0;  // writes in a row that failed
};
StorageState& Storage() {
  static StorageState s;
  return s;
}

PageHooks& Hooks() {
  static PageHooks h;
  return h;
}

struct LoopState {
  int fps = 60;
  double last = -1;
  bool ended = false;
  bool hidden = false;
};
LoopState& Loop() {
  static LoopState l;
  return l;
}

void StartSync() {
  StorageState& s = Storage();
  if (!s.mounted || s.running) return;
  s.running = true;
  s.started = s.asked;
  EM_ASM({
    FS.syncfs(false, function(err) { Module._kelvano_web_synced(err ? 1 : 0); });
  });
}

void End() {
  LoopState& l = Loop();
  if (l.ended) return;
  l.ended = true;
  emscripten_cancel_main_loop();
  if (Hooks().ended) Hooks().ended();
}

void Frame(void*) {
  LoopState& l = Loop();
  if (l.ended) return;
  // Animation frames come at the screen's rate, which may be 120 a second.
  const double now = emscripten_get_now();
  const double interval = 1000.0 / std::max(1, l.fps);
  if (l.last >= 0 && now - l.last < interval - 2.0) return;
  l.last = now;
  if (!Hooks().frame()) End();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void kelvano_web_storage_ready(int failed) {
  StorageState& s = Storage();
  if (failed) Log::Warning("IndexedDB is not available; the profile is kept for this visit only");
  if (auto ready = std::move(s.ready)) ready();
}

EMSCRIPTEN_KEEPALIVE void kelvano_web_synced(int failed) {
  StorageState& s = Storage();
  s.running = false;
  if (failed) {
    // A file that was there when the write began can be gone when IndexedDB
    // gets to it (a temporary file renamed in the meantime): the next write
    // sees the folder as it is. Only a write that keeps failing is news.
    if (++s.failures == 3) Log::Error("Saving to IndexedDB keeps failing; trying again");
    emscripten_async_call([](void*) { StartSync(); }, nullptr, 250);
    return;
  }
  s.failures = 0;
  s.synced = s.started;
  if (s.asked != s.synced) StartSync();
}

EMSCRIPTEN_KEEPALIVE int kelvano_web_storage_synced() { return StorageSynced() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void kelvano_web_visibility(int hidden) {
  LoopState& l = Loop();
  if (l.ended || l.hidden == (hidden != 0)) return;
  l.hidden = hidden != 0;
  SDL_Event e{};
  e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  // A hidden page gets no more animation frames and may be frozen or closed:
  // the game hears of it in a frame of its own, now, and what it saves on its
  // way to the background goes to IndexedDB at once.
  if (!Hooks().frame()) End();
  if (hidden) StartSync();
}

EMSCRIPTEN_KEEPALIVE void kelvano_web_back() {
  // The back gesture is the device's back key, pressed and released.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  e.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void kelvano_web_resized(int width, int height) {
  if (!Loop().ended && Hooks().resized) Hooks().resized(width, height);
}

}  // extern "C"

std::vector<std::string> PageArguments() {
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    var args = new URLSearchParams(window.location.search).get("args") || "";
    return stringToNewUTF8(args);
  }));
  std::vector<std::string> out = SplitArguments(text ? std::string_view(text) : std::string_view());
  std::free(text);
  return out;
}

void MountStorage(const std::string& folder, std::function<void()> ready) {
  StorageState& s = Storage();
  s.ready = std::move(ready);
  s.mounted = true;
  EM_ASM(
      {
        var folder = UTF8ToString($0);
        try {
          FS.mkdirTree(folder);
          FS.mount(IDBFS, {}, folder);
        } catch (e) {
          Module._kelvano_web_storage_ready(1);
          return;
        }
        FS.syncfs(true, function(err) { Module._kelvano_web_storage_ready(err ? 1 : 0); });
      },
      folder.c_str());
}

void RequestSync() {
  ++Storage().asked;
  StartSync();
}

bool StorageSynced() {
  const StorageState& s = Storage();
  return !s.running && s.synced == s.asked;
}

FileSystem::ReadStatus SyncingFileSystem::ReadFile(const std::string& path, std::string& out, std::string& error) {
  return FileSystem::Real().ReadFile(path, out, error);
}
bool SyncingFileSystem::WriteFileSynced(const std::string& path, std::string_view data, std::string& error) {
  return FileSystem::Real().WriteFileSynced(path, data, error);
}
bool SyncingFileSystem::Rename(const std::string& from, const std::string& to, std::string& error) {
  return FileSystem::Real().Rename(from, to, error);
}
bool SyncingFileSystem::Link(const std::string& from, const std::string& to, std::string& error) {
  return FileSystem::Real().Link(from, to, error);
}
bool SyncingFileSystem::Remove(const std::string& path, std::string& error) {
  const bool ok = FileSystem::Real().Remove(path, error);
  RequestSync();
  return ok;
}
bool SyncingFileSystem::SyncDirectory(const std::string& dir, std::string& error) {
  const bool ok = FileSystem::Real().SyncDirectory(dir, error);
  RequestSync();
  return ok;
}
bool SyncingFileSystem::Exists(const std::string& path) { return FileSystem::Real().Exists(path); }
std::vector<std::string> SyncingFileSystem::List(const std::string& dir) { return FileSystem::Real().List(dir); }

bool WebUrlOpener::Open(const std::string& url) {
  if (!IsWebUrl(url)) return false;
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
  return true;
}

void CanvasCssSize(int& width, int& height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

void RunPage(PageHooks hooks, int fps) {
  Hooks() = std::move(hooks);
  Loop().fps = fps;
  EM_ASM({
    document.addEventListener("visibilitychange", function() {
      Module._kelvano_web_visibility(document.visibilityState === "hidden" ? 1 : 0);
    });
    window.addEventListener("pagehide", function() { Module._kelvano_web_visibility(1); });
    window.addEventListener("pageshow", function(e) {
      if (e.persisted) Module._kelvano_web_visibility(0);
    });
    var canvas = document.getElementById("canvas");
    var report = function() {
      var r = canvas.getBoundingClientRect();
      Module._kelvano_web_resized(Math.round(r.width), Math.round(r.height));
    };
    window.addEventListener("resize", report);
    if (window.ResizeObserver) new ResizeObserver(report).observe(canvas);
    // The back gesture walks the history: one entry of our own, put back each
    // time it is used, turns it into the back key. Entries made without a
    // user's touch are skipped by the browser's back, so it waits for one.
    var armed = false;
    var arm = function() {
      if (armed) return;
      armed = true;
      history.pushState({kelvano: 1}, "");
    };
    window.addEventListener("pointerdown", arm, true);
    window.addEventListener("touchstart", arm, true);
    window.addEventListener("keydown", arm, true);
    window.addEventListener("popstate", function() {
      history.pushState({kelvano: 1}, "");
      Module._kelvano_web_back();
    });
  });
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

void ReportQuit(int status) {
  EM_ASM({ if (Module.onKelvanoQuit) Module.onKelvanoQuit($0); }, status);
}

}  // namespace engine::web
