#pragma once
// The profile store: the one app-wide keeper of everything the game remembers
// about the player (coins, the level to play next, owned objects, settings,
// language, ads-disabled flag, nickname, rate-us flag). Holds the profile in
// memory, writes it to "<profileName>.json" in the persistent data folder and
// tells its listeners when the balance or the language changes.
//
// Most changes are saved lazily: the first change after a save schedules one
// write a second later (real time, so a full-screen ad that stops game time
// does not hold the save back), and everything changed until then goes into
// that write. A save still pending is written at once when the application
// quits or goes to the background, and when the store itself goes away.
//
// The profile is loaded on the store's first frame. Anyone who asks for it
// earlier gets it loaded on the spot, so nothing reads a profile that is not
// there and no early change is overwritten by the first load. A start that
// finds a win's reward still owed (the game was closed on the win screen)
// pays it then; one that finds stars in the old per-level preferences moves
// them into the profile and deletes those keys once the profile holds them.
//
// A write the disk refuses (full, read-only) is never given up: the player is
// told once, in their language, that their progress could not be saved, and
// the store tries again, after 1 s, then twice as long each time up to 10 s,
// until the profile and any preference the disk refused (the skin worn) are
// written. When the profile's name leads to something that is not a regular
// file, the storage refuses it for good (ProfileStorage); the player is told
// that progress is not kept on this device, and the game plays on.
#include <cstdint>
#include <optional>
#include <string>

#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "platform/Routine.h"
#include "profile/DefaultProfile.h"
#include "profile/GameData.h"
#include "profile/ILanguageListener.h"
#include "profile/IMoneyListener.h"
#include "profile/ProfileStorage.h"
#include "profile/TypeLanguageEnum.h"
#include "profile/TypeObjectEnum.h"

namespace kelvano {

class DataManager : public Singleton<DataManager> {
 public:
  // AddMoney never brings the balance to this value or beyond.
  static constexpr std::int64_t kMoneyLimit = 2147483647;
  // How long after the first unsaved change the deferred save runs.
  static constexpr float kDefferSaveDelay = 1.0f;
  static constexpr const char* kFirstSessionKey = "FirstSession";
  static constexpr const char* kLanguageKey = "language";
  // Where stars were kept before they moved into the profile: one key a level.
  static constexpr const char* kOldStarsKey = "LEVEL_STARS_";
  // Waits between tries of a save the disk refused.
  static constexpr float kSaveRetryFirstDelay = 1.0f;
  static constexpr float kSaveRetryMaxDelay = 10.0f;
  static constexpr const char* kKeyNotSaved = "message_progress_not_saved";
  static constexpr const char* kKeyNotKept = "message_progress_not_kept";

  DataManager();

  // Called once by the bootstrap, right after the store is created and before
  // its first frame. A fresh profile takes Russian when `instanceLanguage` is
  // exactly "RU", English otherwise. Clear-on-start only works in development
  // builds.
  void Init(const std::string& profileName, bool clearProfileOnStart, const DefaultProfile& defaultProfile,
            const std::string& instanceLanguage);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
  void Update() override;

  // Writes the profile now, and any preference a failing disk refused; false
  // (with one error line) when the disk refused the profile, which is then
  // retried until it is written.
  bool Save();
  // Starts again from the default profile and writes it at once.
  void Clear();
  // Developer command: forgets "FirstSession" and deletes the profile file (and
  // its backup). The live profile stays; the next save writes the file again.
  void DeleteSave();

  // --- reading ---
  GameData& GetCurrentData();
  kelvano::PlayerData& PlayerData();
  std::int64_t Money();
  std::int32_t LastLevel();
  bool Vibration();
  float SoundValue();
  float MusicValue();
  bool IsAdsDisabled();
  bool CheckForSpend(std::int64_t money);

  // --- changing ---
  // The three settings write at once when `autoSave` is set.
  void SetSoundValue(float soundValue, bool autoSave);
  void SetMusicValue(float musicValue, bool autoSave);
  void SetVibrationValue(bool vibrationValue, bool autoSave);
  void SetLanguage(TypeLanguageEnum language, bool autoSave);
  // Listeners are called even when the balance stays the same.
  void SetMoney(std::int64_t money);
  // An addition that would reach kMoneyLimit is dropped whole (a save is
  // still scheduled).
  void AddMoney(std::int64_t money);
  // False, with no change and no save, when the balance is too small.
  bool SpendMoney(std::int64_t money);
  void SetIdLevel(std::int32_t id);
  void LevelUp();
  void DisableAds();
  void SetNewNickName(const std::string& nickName);
  void SetRateUs();
  // The live entry for the type, added with count 0 when the player has none.
  // The reference stays valid until another entry is added.
  ObjectPlayer& GetDataObject(TypeObjectEnum typeObject);
  void AddObject(TypeObjectEnum typeObjectEnum, std::int32_t addObject);
  // One fewer of the first entry of the type; the entry stays at any count.
  void RemoveObject(TypeObjectEnum typeObject);

  // --- level results ---
  // A won level: keeps its stars when they beat the best so far and, with
  // `levelUp`, moves the counter on and owes `reward`: all of it in one write,
  // at once, so no kill can keep one without the others. Returns the best
  // stars kept for the level.
  int RecordWin(std::int32_t level, int stars, bool levelUp, std::int64_t reward);
  // Pays what a win owes (through AddMoney); nothing is owed afterwards.
  void PayRewardOwed();
  std::int64_t RewardOwed();
  // The best stars kept for `level`, 0 to 3.
  int BestStars(std::int64_t level);

  // Non-owning. Adding twice keeps one entry, removing an absent one does
  // nothing; listeners are called in the order they were added.
  void AddMoneyListener(IMoneyListener* listener);
  void RemoveMoneyListener(IMoneyListener* listener);
  void AddLanguageListener(ILanguageListener* listener);
  void RemoveLanguageListener(ILanguageListener* listener);

  // A deferred save is waiting to be written.
  bool IsDataDirty() const { return _dataDirty; }
  // A save the disk refused waits for its next try.
  bool IsRetryingSave() const { return _retryRoutine && !_retryRoutine->Finished(); }
  const std::string& ProfileName() const { return _profileName; }

 private:
  void Load();
  void CheckFirstSession();
  void SetDataDirty();
  void DefferSave();
  void UpdateRuntimeByLoadedData();
  void BringIntoRange(GameData& data) const;

  // The first load, when it has not happened yet.
  void EnsureLoaded();
  // Writes a pending deferred save now and cancels its timer.
  void FlushPendingSave();
  engine::Routine DefferSaveAfterDelay();
  // What a start does once the profile is there: old stars moved in, an owed reward paid.
  void AfterFirstLoad();
  // Something is not on disk that should be (not counting a refused storage).
  bool SavePending();
  // After a write of the profile, or (without `withPrefs`) when a preference
  // was refused on its own: tells the player, once, and keeps retrying.
  void NoteSaveResult(bool profileSaved, bool withPrefs = true);
  engine::Routine RetrySaves();
  void NotifyMoney(std::int64_t oldMoney);
  // Kept, so that it knows the file it last read or wrote; made again when
  // the data folder or the name changes.
  ProfileStorage& Storage();
  std::optional<ProfileStorage> _storage;

  std::string _profileName = "MainProfile";
  bool _clearProfileOnStart = false;
  GameData _data;
  bool _dataDirty = false;
  std::optional<DefaultProfile> _defaultProfile;
  ListenerList<IMoneyListener> _moneyListeners;
  ListenerList<ILanguageListener> _languageListeners;

  bool _loaded = false;
  // The timer of the pending deferred save; null when none runs.
  engine::RoutineHandle _defferSaveRoutine;
  engine::RoutineHandle _retryRoutine;
  // From a refused write to the next good one: the player has been told.
  bool _saveFailing = false;
  bool _refusalTold = false;
  // The message waiting for a scene where the player can see it; null when none.
  const char* _messageToShow = nullptr;
};

}  // namespace kelvano
