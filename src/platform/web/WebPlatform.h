#pragma once
// The browser as the game's device (Emscripten builds only): the page's
// command line, the persistent folder in IndexedDB, the page going to the
// background, the history's back gesture, links in new tabs and the frame loop
// on the browser's animation frames.
#include <functional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/services/ShareService.h"
#include "platform/services/UrlOpener.h"

namespace engine::web {

// The flags of the page's "?args=" (URL-encoded, split at spaces), after argv[0].
std::vector<std::string> PageArguments();
// The page's "?level=": a player level's share code, or empty.
std::string PageLevelCode();

// A phone's browser shows its keyboard only for a text field of the page: while
// the game asks for text, a field the player does not see has the focus and
// what is typed or pasted into it reaches the game as typed text (Backspace
// and Enter as keys). Call once per frame; returns the text since the last call.
std::string PageTextInput(bool wanted);

// The page's link with "?<query>": the system's share sheet (Web Share) where
// the browser has one, else the clipboard.
class WebShareService final : public IShareService {
 public:
  ShareResult Share(const std::string& title, const std::string& text, const std::string& query) override;
};

// Mounts IndexedDB at `folder` and reads what it holds; `ready` runs once the
// saved files are in place (also when IndexedDB is unavailable: the game then
// keeps its files for this visit only, with one warning line).
void MountStorage(const std::string& folder, std::function<void()> ready);
// Asks for the folder to be written to IndexedDB. Requests made while a write
// is running are served by one more write after it.
void RequestSync();
// True when every change asked for has reached IndexedDB: only then is a save
// on disk.
bool StorageSynced();

// The real file system, written through to IndexedDB: each durable step (the
// folder flush that ends a write, a removal) puts the files changed since the
// last one into IndexedDB in one transaction, started and committed at once,
// so a save made as the page goes away (a reload, a closed tab) is not lost
// to the round trips of a full sync; a full sync request follows as well.
class SyncingFileSystem final : public FileSystem {
 public:
  ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) override;
  bool WriteFileSynced(const std::string& path, std::string_view data, std::string& error) override;
  bool Rename(const std::string& from, const std::string& to, std::string& error) override;
  bool Link(const std::string& from, const std::string& to, std::string& error) override;
  bool Remove(const std::string& path, std::string& error) override;
  bool SyncDirectory(const std::string& dir, std::string& error) override;
  bool Exists(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir) override;

 private:
  void Changed(const std::string& path);
  void WriteThrough();
  std::vector<std::string> changed_;  // paths written or removed since the last durable step
};

// Links open in a new tab; only web addresses.
class WebUrlOpener final : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

struct PageHooks {
  // One frame; false when the game has ended. The page being hidden or shown
  // again reaches the game as the app going to the background or coming back,
  // in a frame run at once.
  std::function<bool()> frame;
  // Runs once after the last frame.
  std::function<void()> ended;
  // The canvas' size in CSS pixels changed (resize, rotation).
  std::function<void(int width, int height)> resized;
};
// Starts the frame loop on animation frames at most `fps` a second and
// listens to the page (visibility, resize, history back gesture). Returns at
// once; the loop lives on in the browser.
void RunPage(PageHooks hooks, int fps);
// The canvas' size in CSS pixels now.
void CanvasCssSize(int& width, int& height);
// Tells the page that the game ended with `status` (its on-quit callback).
void ReportQuit(int status);
// The player chose to quit: an installed app closes its window where the
// browser allows it; a page goes back past its own history entries, so the
// player is where they came from. Where there is nowhere to go, the page's
// closed note stays.
void LeavePage();

}  // namespace engine::web
