/*
 * Takes up a saved play at a menu start and writes the play in progress to disk. TakeSaved checks
 * the record and holds it in `_pending`; PlayStarted then fixes the kind and level and turns the
 * record into `_written`. From there landings, pops, the timers in Update, a pause and a quit all
 * end in SaveNow, which writes what Capture reads from the board unless it equals `_written`.
 * Clear closes the object, after which Capture gives nothing.
 */
#include "game/LevelResume.h"

#include "game/BubbleItem.h"
#include "game/DailyPuzzle.h"
#include "game/FigureObject.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "game/PlayerLevelCode.h"
#include "game/PlayRules.h"
#include "game/ScreenGame.h"
#include "game/OffListLevel.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "profile/DataManager.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"

namespace kelvano {

namespace {

// A daily that cannot be made leaves `why` as it was, so the warning in TakeSaved then ends
// without a reason.
std::optional<OffListLevel> RemadeOffListLevel(const SavedLevel& saved, std::string& why) {
  if (saved.kind == SavedLevelKind::Daily) return MakeDailyLevel(saved.id);
  return PlayerLevelFromCode(saved.id, &why);
}

}  // namespace

bool LevelResume::TakeSaved(const LevelConfig* config) {
  _pending.reset();
  std::string why;
  bool special = false;
  std::optional<SavedLevel> saved = SavedLevelFile::Read(why, &special);
  if (!saved) {
    // With no record and an empty `why` the start goes on silently. With a reason it is logged,
    // and the file is removed unless Read set `special`.
    if (!why.empty()) {
      engine::Log::Warning("Saved level dropped: " + why);
      if (!special) SavedLevelFile::Remove();
    }
    return false;
  }
  const int counter = LevelCounter::Read(DataManager::Instance().LastLevel());
  switch (saved->kind) {
    case SavedLevelKind::Numbered:
      // A numbered record must be of the very level the counter stands at.
      if (saved->level != counter) {
        Drop("stale (level " + std::to_string(LevelCounter::Number(saved->level)) + ", the level counter is at " +
             std::to_string(LevelCounter::Number(counter)) + ")");
        return false;
      }
      // The tutorial is never kept; a record of it is not one this game wrote.
      if (saved->level == 0) {
        Drop("the first level's tutorial starts afresh");
        return false;
      }
      break;
    case SavedLevelKind::Replay:
      // Only a level below the counter can be a replay: with the counter at 5, a record of level 4
      // is kept and one of level 5 is dropped.
      if (saved->level >= counter) {
        Drop("stale (a replay of level " + std::to_string(LevelCounter::Number(saved->level)) +
             ", which is not passed)");
        return false;
      }
      break;
    case SavedLevelKind::Daily:
    case SavedLevelKind::Player: {
      // Made again from its id, as it was made the first time: a daily stays
      // the day it began, whatever the clock says now.
      std::string why;
      std::optional<OffListLevel> special = RemadeOffListLevel(*saved, why);
      if (!special) {
        Drop("a " + std::string(ToString(saved->kind)) + " level \"" + saved->id + "\" cannot be made" +
             (why.empty() ? "" : ": " + why));
        return false;
      }
      // An empty string means the record fits the level. The check reads `special->level`, so it
      // has to come before the move into SetOffListLevel.
      if (const std::string problem = CheckSavedLevel(*saved, special->level); !problem.empty()) {
        Drop(problem);
        return false;
      }
      SetOffListLevel(std::move(*special));
      SetOffListLevelAttempts(saved->attempts);
      // The attempts are read above, before the record is moved away. This branch returns here
      // because a level outside the list has no slot to compare.
      _pending = std::move(saved);
      return true;
    }
  }
  const int n = config ? static_cast<int>(config->LevelsData().size()) : 0;
  const int slot = config ? LevelIndexFor(saved->level, n, config->MinRandom()) : -1;
  // The slot is worked out anew from the current list and compared with the one saved, since a
  // changed list can put another level behind the same counter value. Without a config the slot is
  // -1, which ends here too.
  if (slot < 0 || slot != saved->slot) {
    Drop("stale (the level list changed)");
    return false;
  }
  if (const std::string problem = CheckSavedLevel(*saved, config->LevelsData()[static_cast<std::size_t>(slot)]);
      !problem.empty()) {
    Drop(problem);
    return false;
  }
  if (saved->kind == SavedLevelKind::Replay) LevelProgress::Instance().StartReplay(saved->level);
  LevelProgress::SetAttempts(saved->level, saved->attempts);
  _pending = std::move(saved);
  return true;
}

// An instance found by the search is registered, so later calls take the short way. The result is
// null without an engine or without such an object in it.
LevelResume* LevelResume::InScene() {
  if (IsAwake()) return &Instance();
  engine::Engine* engine = engine::Engine::Current();
  LevelResume* found = engine ? engine->FindObjectOfType<LevelResume>() : nullptr;
  if (found) SetInstance(found);
  return found;
}

// Removing the file with the warning keeps the next start from meeting the same record again.
void LevelResume::Drop(const std::string& why) {
  engine::Log::Warning("Saved level dropped: " + why);
  SavedLevelFile::Remove();
}

void LevelResume::PlayStarted() {
  _playing = true;
  _tutorial = ScreenGame::IsTutorLevel();
  // A level outside the list is known by its id and gets level -1; a listed one is known by its
  // number and has an empty id.
  if (const OffListLevel* special = OffListLevelInPlay()) {
    _kind = special->kind == OffListKind::Daily ? SavedLevelKind::Daily : SavedLevelKind::Player;
    _level = -1;
    _id = special->id;
  } else {
    _kind = LevelProgress::IsReplaying() ? SavedLevelKind::Replay : SavedLevelKind::Numbered;
    _level = LevelProgress::PlayedLevel();
    _id.clear();
  }
  _sinceSave = 0;
  if (!_pending) return;
  // A level outside the list is named by its id (the daily's date, the player level's code).
  const std::string name = _pending->level < 0 ? _pending->id : std::to_string(LevelCounter::Number(_pending->level));
  engine::Log::Info("resumed level=" + name +
                    " landed=" + std::to_string(_pending->landed.size()) + " pops=" + std::to_string(_pending->Pops()));
  // The file holds it already: nothing to write until the play moves on.
  _written = std::move(_pending);
  // A moved-from optional still counts as holding a value, so without this reset Pending() would
  // go on handing out a hollow record.
  _pending.reset();
  _sinceSave = 0;
}

std::optional<SavedLevel> LevelResume::Capture() const {
  // Read from the play driver beside it and from what PlayStarted fixed, not
  // through the managers: on a quit they let go of their instances in no set order.
  if (_closed || !_playing || _tutorial) return std::nullopt;
  const KelvanoGame* game = gameObject().GetComponent<KelvanoGame>();
  if (!game || game->IsEndGame()) return std::nullopt;
  LevelController* level = game->LevelController();
  ModelLevel* model = level ? level->CurrentModelLevel() : nullptr;
  const bool special = _kind == SavedLevelKind::Daily || _kind == SavedLevelKind::Player;
  if (!model || (!special && level->LevelIndex() < 0)) return std::nullopt;

  SavedLevel saved;
  saved.kind = _kind;
  saved.id = _id;
  saved.level = special ? -1 : _level;
  saved.slot = special ? -1 : level->LevelIndex();
  saved.print = LevelPrint(level->LevelData());
  saved.attempts = std::min(special ? OffListLevelAttempts() : LevelProgress::Attempts(saved.level),
                            SavedLevel::kMaxAttempts);
  saved.attemptCounted = game->AttemptCounted() && saved.attempts > 0;

  const auto& copies = model->FallsObjects();
  const auto& poses = model->LandedPoses();
  const int total = static_cast<int>(model->_baseFigures.size());
  // The landed count is what the controller no longer waits for: 5 figures with 2 to go make 3
  // landed.
  const int landed = total - std::max(level->CountFigure(), 0);
  // The controller's count, the poses and the copies are kept separately and must agree. For 3
  // landed there have to be exactly 3 poses and at least 3 copies; otherwise nothing is captured,
  // rather than a record that mixes two states.
  if (landed < 0 || static_cast<int>(poses.size()) != landed || static_cast<int>(copies.size()) < landed)
    return std::nullopt;
  for (int i = 0; i < landed; ++i) {
    FigureObject* copy = copies[static_cast<std::size_t>(i)].get();
    if (!copy) return std::nullopt;
    SavedCopy entry{poses[static_cast<std::size_t>(i)], {}};
    // A missing bubble is written as 0 pops, which keeps the later entries at their own index for
    // ModelLevel::RestoreLanded.
    for (const auto& bubble : copy->BubbleItem().BubblesItem()) entry.pops.push_back(bubble ? bubble->PopsMade() : 0);
    saved.landed.push_back(std::move(entry));
  }
  // Copies are listed in falling order, so the one right after the landed ones is the copy in the
  // air: index 3 when 3 have landed.
  if (static_cast<int>(copies.size()) > landed)
    if (FigureObject* falling = copies[static_cast<std::size_t>(landed)].get())
      saved.falling = SavedPose{falling->CurrentAngelType(), falling->transform().position(), falling->MovingHelper()};
  return saved;
}

// Returns true as well when the last record written already equals this one. A failed write leaves
// `_written` alone, so the next save does not mistake the play for stored.
bool LevelResume::SaveNow() {
  std::optional<SavedLevel> saved = Capture();
  if (!saved) return false;
  _sinceSave = 0;
  _popsWaiting = false;
  if (_written && *_written == *saved) return true;
  if (!SavedLevelFile::Write(*saved)) return false;
  _written = std::move(saved);
  return true;
}

void LevelResume::Landed() { SaveNow(); }

void LevelResume::Popped() {
  // Later pops of a batch do not restart the clock: with pops at 0, 0.4 and 0.9 seconds the save
  // is due about 1 second after the first, not after the last.
  if (_popsWaiting) return;
  _popsWaiting = true;
  _sincePop = 0;
}

void LevelResume::Clear() {
  _pending.reset();
  _popsWaiting = false;
  // Once the level is over nothing of it is written again, whatever the
  // frame still holds before the scene goes.
  if (_closed) return;
  // Capture checks this flag, so a late landing, pause or quit cannot bring the removed file back.
  _closed = true;
  _written.reset();
  SavedLevelFile::Remove();
}

void LevelResume::Update() {
  if (_closed) return;
  // Unscaled time keeps the save timers running while game time is stopped.
  const float dt = engine::Time::unscaledDeltaTime();
  _sinceSave += dt;
  if (_popsWaiting) {
    _sincePop += dt;
    if (_sincePop >= kPopBatchSeconds) SaveNow();
    // The periodic save is not needed while pops wait, because the batch's save captures the
    // falling copy too.
    return;
  }
  if (_sinceSave < kFallSaveSeconds) return;
  // Reset before the comparison, so a play that has not changed is looked at again after a full
  // interval and not on every frame.
  _sinceSave = 0;
  // Only a play with a copy in the air changes without a landing or a pop.
  if (std::optional<SavedLevel> saved = Capture(); saved && saved->falling && !(_written && *_written == *saved))
    SaveNow();
}

void LevelResume::OnApplicationPause(bool paused) {
  // A phone often kills a backgrounded game without another word.
  if (paused) SaveNow();
}

void LevelResume::OnApplicationQuit() {
  SaveNow();
  Singleton<LevelResume>::OnApplicationQuit();
}

}  // namespace kelvano
