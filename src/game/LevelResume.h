#pragma once
// Keeps the level in play on disk (SavedLevel) and brings it back on the next
// start.
//
// Saving is cheap and never runs every frame: at once after each landing (the
// next copy's place is then the spawn point), a second after the first pop of
// a batch, every few seconds while a copy falls and its place has changed,
// when the game goes to the background and before it quits. A win (once the
// profile holds it), a failure and leaving the level clear the record; from
// then on this play writes nothing. The first level's tutorial is not kept: a
// new player killed in it starts it afresh.
//
// On a menu start a record that fits the game continues at once: the system
// killed the game, not the player, so the play goes on as if nothing had
// happened, straight past the menu as a restart goes. A record that is stale
// (the level counter moved on, the list holds another level there), of
// another version or unreadable is dropped with one warning line
// "Saved level dropped: <why>" and the start goes on as usual. A resumed
// level writes "resumed level=N landed=K pops=P" (N as the player counts).
#include <optional>

#include "core/Singleton.h"
#include "game/LevelAssets.h"
#include "game/SavedLevel.h"

namespace kelvano {

class LevelResume : public Singleton<LevelResume> {
 public:
  // Real seconds between saves of a falling copy that moved or turned.
  static constexpr float kFallSaveSeconds = 3.0f;
  // Real seconds a batch of pops is gathered before it is written.
  static constexpr float kPopBatchSeconds = 1.0f;

  // The menu is about to start the level in `config`: takes up a saved level
  // that fits it (the replay it was is restarted, its attempts put back) and
  // returns true, so the menu goes straight into play. Drops any other.
  bool TakeSaved(const LevelConfig* config);
  // The one of the loaded scenes, never made on the spot: a scene without one
  // (a test's bare board) keeps nothing.
  static LevelResume* InScene();
  // The record taken up, until the play driver has rebuilt the level from it.
  const SavedLevel* Pending() const { return _pending ? &*_pending : nullptr; }
  // Play has begun (from the saved play when there was one: it logs the
  // resumed line). What is kept is fixed here: the level and its kind, and
  // whether it is the tutorial.
  void PlayStarted();

  // State changes of the play.
  void Landed();
  void Popped();
  // The level is over (won and recorded, failed, left): the record goes and
  // this play saves nothing more.
  void Clear();

  // What the play would be saved as now; nothing outside play.
  std::optional<SavedLevel> Capture() const;
  // Writes the play now when there is one to keep; false when nothing was written.
  bool SaveNow();

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void Drop(const std::string& why);

  std::optional<SavedLevel> _pending;
  std::optional<SavedLevel> _written;  // the last record this play wrote
  bool _closed = false;
  bool _playing = false;
  bool _tutorial = false;
  SavedLevelKind _kind = SavedLevelKind::Numbered;
  int _level = 0;
  std::string _id;  // a daily's date or a player level's code
  bool _popsWaiting = false;
  float _sincePop = 0;
  float _sinceSave = 0;
};

}  // namespace kelvano
