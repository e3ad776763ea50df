#include "platform/web/WebPlatform.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/CommandLine.h"
#include "platform/Log.h"

namespace engine::web {
namespace {

struct StorageState {
  std::function<void()> ready;
  std::string folder;  // where IndexedDB is mounted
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

EMSCRIPTEN_KEEPALIVE void kelvano_web_storage_ready(int failed, int restored) {
  StorageState& s = Storage();
  if (failed) Log::Warning("IndexedDB is not available; the profile is kept for this visit only");
  if (auto ready = std::move(s.ready)) ready();
  // Files read back from localStorage go to IndexedDB now.
  if (restored) RequestSync();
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

std::string PageLevelCode() {
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    var code = new URLSearchParams(window.location.search).get("level") || "";
    // Far longer than any code: the game refuses it with its own line.
    return stringToNewUTF8(code.substring(0, 2048));
  }));
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

std::string PageTextInput(bool wanted) {
  // clang-format off
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    var field = Module.kelvanoTextField;
    if ($0 && !field) {
      field = document.createElement("input");
      field.type = "text";
      field.autocomplete = "off";
      field.setAttribute("autocapitalize", "off");
      field.setAttribute("aria-hidden", "true");
      field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
                            "font-size:16px;pointer-events:none";
      Module.kelvanoTyped = "";
      field.addEventListener("input", function() {
        Module.kelvanoTyped += field.value;
        field.value = "";
      });
      // Typed characters reach the game through the field alone, not twice
      // through SDL's own key handling; Backspace and Enter go on as keys.
      var keep = function(e) { if (e.key !== "Backspace" && e.key !== "Enter" && e.key !== "Escape") e.stopPropagation(); };
      field.addEventListener("keypress", keep);
      field.addEventListener("keydown", keep);
      document.body.appendChild(field);
      Module.kelvanoTextField = field;
    }
    if (field) {
      if ($0 && document.activeElement !== field) field.focus({ preventScroll: true });
      if (!$0 && document.activeElement === field) field.blur();
    }
    var typed = Module.kelvanoTyped || "";
    Module.kelvanoTyped = "";
    return typed ? stringToNewUTF8(typed.substring(0, 4096)) : 0;
  }, wanted ? 1 : 0));
  // clang-format on
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

ShareResult WebShareService::Share(const std::string& title, const std::string& text, const std::string& query) {
  (void)text;
  // clang-format off
  const int how = EM_ASM_INT({
    var url = location.origin + location.pathname + "?" + UTF8ToString($1);
    if (navigator.share) {
      navigator.share({ title: UTF8ToString($0), url: url }).catch(function() {});
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).catch(function() {});
      return 2;
    }
    return 0;
  }, title.c_str(), query.c_str());
  // clang-format on
  return how == 1 ? ShareResult::Shared : how == 2 ? ShareResult::Copied : ShareResult::Failed;
}

void MountStorage(const std::string& folder, std::function<void()> ready) {
  StorageState& s = Storage();
  s.ready = std::move(ready);
  s.folder = folder;
  s.mounted = true;
  // clang-format off
  EM_ASM({
    var folder = UTF8ToString($0);
    // The profile is all a player has of the game: ask the browser not to
    // clear it when space runs short.
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().then(function(granted) { Module.kelvanoStoragePersisted = granted; },
                                       function() { Module.kelvanoStoragePersisted = false; });
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      Module._kelvano_web_storage_ready(1, 0);
      return;
    }
    FS.syncfs(true, function(err) {
      // What a page that went away kept only in localStorage, where it is
      // newer than IndexedDB's copy.
      var restored = 0;
      try {
        var prefix = "kelvano-fs:" + folder + "/";
        for (var i = 0; i < localStorage.length; i++) {
          var key = localStorage.key(i);
          if (!key || key.indexOf(prefix) !== 0) continue;
          var path = key.substring(11);
          var e = JSON.parse(localStorage.getItem(key));
          var mtime = -1;
          try { mtime = FS.stat(path).mtime.getTime(); } catch (x) {}
          if (!e || !(e.t > mtime)) continue;
          if (e.removed) {
            if (mtime >= 0) FS.unlink(path);
          } else {
            var text = atob(e.d);
            var bytes = new Uint8Array(text.length);
            for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j);
            FS.writeFile(path, bytes);
            FS.utime(path, e.t, e.t);
          }
          restored = 1;
        }
      } catch (x) {}
      Module._kelvano_web_storage_ready(err ? 1 : 0, restored);
    });
  }, folder.c_str());
  // clang-format on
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
void SyncingFileSystem::Changed(const std::string& path) {
  if (std::find(changed_.begin(), changed_.end(), path) == changed_.end()) changed_.push_back(path);
}

void SyncingFileSystem::WriteThrough() {
  if (changed_.empty() || !Storage().mounted) return;
  std::string paths;
  for (const std::string& p : changed_) paths += p + '\n';
  changed_.clear();
  // Two copies, both made before this call returns. A page that goes away
  // (a reload, a closed tab) has its IndexedDB transactions cut off when they
  // have not finished, but what it put into localStorage stays: each file
  // changed is kept there too, and read back on the next start when it is
  // newer than IndexedDB's copy. IndexedDB gets it in a transaction of its
  // own, committed at once, in IDBFS's form (the time stamp included, so the
  // full sync after it finds nothing left to do).
  // clang-format off
  EM_ASM({
    var paths = UTF8ToString($0).split("\n").filter(function(p) { return p.length > 0; });
    var mount = UTF8ToString($1);
    var entries = [];
    paths.forEach(function(path) {
      var stat = null;
      try { stat = FS.stat(path); } catch (e) {}
      if (stat && FS.isFile(stat.mode))
        entries.push({path: path, stat: stat, data: MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node)});
      else if (!stat)
        entries.push({path: path, stat: null});
    });
    entries.forEach(function(e) {
      var key = "kelvano-fs:" + e.path;
      try {
        if (!e.stat) {
          if (localStorage.getItem(key) !== null)
            localStorage.setItem(key, JSON.stringify({t: Date.now(), removed: true}));
          return;
        }
        var text = "";
        for (var i = 0; i < e.data.length; i += 8192)
          text += String.fromCharCode.apply(null, e.data.subarray(i, i + 8192));
        localStorage.setItem(key, JSON.stringify({t: e.stat.mtime.getTime(), d: btoa(text)}));
      } catch (x) {
        // Full or switched off: IndexedDB alone keeps it.
      }
    });
    var db = IDBFS.dbs[mount];
    if (!db) return;
    try {
      var tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      entries.forEach(function(e) {
        if (!e.stat)
          store.delete(e.path);
        else
          store.put({timestamp: e.stat.mtime, mode: e.stat.mode, contents: e.data}, e.path);
      });
      tx.onerror = function(e) { e.preventDefault(); };
      if (tx.commit) tx.commit();
    } catch (x) {
      // The full sync that follows tries again and reports what keeps failing.
    }
  }, paths.c_str(), Storage().folder.c_str());
  // clang-format on
}

bool SyncingFileSystem::WriteFileSynced(const std::string& path, std::string_view data, std::string& error) {
  Changed(path);
  return FileSystem::Real().WriteFileSynced(path, data, error);
}
bool SyncingFileSystem::Rename(const std::string& from, const std::string& to, std::string& error) {
  Changed(from);
  Changed(to);
  // The browser's in-memory files keep the node a rename replaces in their
  // name lookup: once the new file is removed, that older one is found again
  // (and written back to IndexedDB as if it were current). The name is let go
  // first; nothing can run between the two steps, so the swap stays whole.
  if (FileSystem::Real().Exists(to) && !FileSystem::Real().Remove(to, error)) return false;
  return FileSystem::Real().Rename(from, to, error);
}
bool SyncingFileSystem::Link(const std::string& from, const std::string& to, std::string& error) {
  Changed(to);
  return FileSystem::Real().Link(from, to, error);
}
bool SyncingFileSystem::Remove(const std::string& path, std::string& error) {
  Changed(path);
  const bool ok = FileSystem::Real().Remove(path, error);
  WriteThrough();
  RequestSync();
  return ok;
}
bool SyncingFileSystem::SyncDirectory(const std::string& dir, std::string& error) {
  const bool ok = FileSystem::Real().SyncDirectory(dir, error);
  WriteThrough();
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
  // clang-format off
  EM_ASM({
    // A hidden page is silent: its sound stops with the browser's own audio
    // clock, and only what this page stopped is started again.
    var sound = function(hidden) {
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return;
      if (hidden && ctx.state === "running") {
        Module.kelvanoAudioSuspended = true;
        ctx.suspend();
      } else if (!hidden && Module.kelvanoAudioSuspended) {
        Module.kelvanoAudioSuspended = false;
        ctx.resume();
      }
    };
    var visibility = function(hidden) {
      sound(hidden);
      Module._kelvano_web_visibility(hidden ? 1 : 0);
    };
    document.addEventListener("visibilitychange", function() { visibility(document.visibilityState === "hidden"); });
    window.addEventListener("pagehide", function() { visibility(true); });
    window.addEventListener("pageshow", function(e) {
      if (!e.persisted) return;
      // Back from the browser's cache after the player quit: a fresh game.
      if (Module.kelvanoHistory.ended) {
        location.reload();
        return;
      }
      visibility(false);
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
    // Once the game has ended the history is the browser's again.
    var h = Module.kelvanoHistory = ({armed: false, ended: false});
    var arm = function() {
      if (h.armed || h.ended) return;
      h.armed = true;
      history.pushState({kelvano: 1}, "");
    };
    window.addEventListener("pointerdown", arm, true);
    window.addEventListener("touchstart", arm, true);
    window.addEventListener("keydown", arm, true);
    window.addEventListener("popstate", function() {
      if (h.ended) return;
      history.pushState({kelvano: 1}, "");
      Module._kelvano_web_back();
    });
  });
  // clang-format on
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

void LeavePage() {
  // clang-format off
  EM_ASM({
    var h = Module.kelvanoHistory || {armed: false};
    h.ended = true;
    // The list in brackets: a comma outside them would end the macro's first argument.
    var installed = navigator.standalone === true ||
        (["standalone", "fullscreen", "minimal-ui", "window-controls-overlay"].some(function(mode) {
          return window.matchMedia && window.matchMedia("(display-mode: " + mode + ")").matches;
        }));
    if (installed) window.close();
    // Our own entry, then the game's page: the page the player came from.
    var steps = h.armed ? 2 : 1;
    if (history.length > steps) history.go(-steps);
  });
  // clang-format on
}

void ReportQuit(int status) {
  EM_ASM({ if (Module.onKelvanoQuit) Module.onKelvanoQuit($0); }, status);
}

}  // namespace engine::web
