#include "profile/DataManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "profile/AdmobStaticData.h"
#include "profile/LevelCounter.h"
#include "profile/LevelStars.h"

namespace kelvano {

DataManager::DataManager() = default;

void DataManager::Init(const std::string& profileName, bool clearProfileOnStart, const DefaultProfile& defaultProfile,
                       const std::string& instanceLanguage) {
  if (_loaded)
    engine::Log::Warning("DataManager.Init after the profile \"" + _profileName +
                         "\" was loaded: the new settings do not reload it");
  _profileName = profileName;
  _clearProfileOnStart = clearProfileOnStart && engine::Application::IsDevelopmentBuild();
  _defaultProfile = defaultProfile;
  _defaultProfile->profileData.TypeLanguage =
      instanceLanguage == "RU" ? TypeLanguageEnum::Russian : TypeLanguageEnum::English;
}

void DataManager::Awake() { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

void DataManager::Start() { EnsureLoaded(); }

void DataManager::OnDisable() {
  // The timer is a routine of this object and ends with it: what it would
  // have written goes to disk now.
  FlushPendingSave();
  Singleton<DataManager>::OnDisable();
}

void DataManager::OnDestroy() { FlushPendingSave(); }

void DataManager::OnApplicationQuit() {
  FlushPendingSave();
  Singleton<DataManager>::OnApplicationQuit();
}

void DataManager::OnApplicationPause(bool paused) {
  // A phone often kills a backgrounded game without another word.
  if (paused) FlushPendingSave();
}

// --- persistence ----------------------------------------------------------------------

void DataManager::EnsureLoaded() {
  if (_loaded) return;
  _loaded = true;
  if (_clearProfileOnStart)
    Clear();
  else
    Load();
  AfterFirstLoad();
}

void DataManager::AfterFirstLoad() {
  kelvano::PlayerData& player = PlayerData();
  bool changed = false;
  const std::vector<std::string> oldKeys = engine::PlayerPrefs::KeysWithPrefix(kOldStarsKey);
  for (const std::string& key : oldKeys) {
    const std::string number = key.substr(std::string(kOldStarsKey).size());
    std::int32_t level = -1;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
    if (ec != std::errc() || end != number.data() + number.size() || level < 0) continue;
    const int before = LevelStars::Get(player, level);
    if (LevelStars::Keep(player, level, engine::PlayerPrefs::GetInt(key, 0)) != before) changed = true;
  }
  if (player.RewardOwed != 0) {
    // The game was closed on the win screen: its coins are paid now, once,
    // in the same write that forgets them.
    const std::int64_t owed = player.RewardOwed;
    player.RewardOwed = 0;
    AddMoney(owed);
    changed = true;
  }
  // The old keys go only once the profile holds their stars.
  if ((!changed || Save()) && !oldKeys.empty()) engine::PlayerPrefs::DeleteKeys(oldKeys);
}

bool DataManager::Save() {
  // Before the first load the live record is an empty constructor record;
  // writing it would replace the player's real profile.
  EnsureLoaded();
  const bool saved = Storage().Save(_data);
  NoteSaveResult(saved);
  return saved;
}

bool DataManager::SavePending() {
  return (_dataDirty && !Storage().Refused()) || engine::PlayerPrefs::HasUnsavedChanges();
}

void DataManager::NoteSaveResult(bool profileSaved, bool withPrefs) {
  // Whatever else was pending goes with the profile: the preferences hold the
  // skin worn, which a purchase on a failing disk must not lose either.
  if (withPrefs && engine::PlayerPrefs::HasUnsavedChanges()) engine::PlayerPrefs::Save();
  if (profileSaved)
    _dataDirty = false;
  else if (!Storage().Refused())
    _dataDirty = true;

  if ((Storage().Refused() || engine::PlayerPrefs::IsRefused()) && !_refusalTold) {
    _refusalTold = true;
    _messageToShow = kKeyNotKept;
  }
  if (!SavePending()) {
    if (_saveFailing) engine::Log::Info("Progress saved after the disk had refused it");
    _saveFailing = false;
    // Written before the player could hear of the trouble: there is none left to tell.
    if (_messageToShow == kKeyNotSaved) _messageToShow = nullptr;
    return;
  }
  if (!_saveFailing) {
    _saveFailing = true;
    if (!_messageToShow) _messageToShow = kKeyNotSaved;
  }
  if (IsRetryingSave()) return;
  _retryRoutine.reset();
  if (engine::Engine::Current() && gameObject().activeInHierarchy()) _retryRoutine = StartCoroutine(RetrySaves());
}

engine::Routine DataManager::RetrySaves() {
  float delay = kSaveRetryFirstDelay;
  while (SavePending()) {
    co_await engine::RealSeconds{delay};
    delay = std::min(delay * 2, kSaveRetryMaxDelay);
    if (!SavePending()) break;
    // A profile with nothing new still carries the preferences along.
    Save();
  }
  _retryRoutine.reset();
}

void DataManager::Update() {
  // A preference the disk refused outside a profile write (the skin worn, an
  // attempt) is retried the same way.
  if (!_saveFailing && engine::PlayerPrefs::HasUnsavedChanges()) NoteSaveResult(!_dataDirty, false);
  if (_messageToShow && engine::Services::Toast().CanShow()) {
    engine::Services::Toast().Show(DLocalizationManager::Instance().GetLocalText(_messageToShow));
    _messageToShow = nullptr;
  }
}

void DataManager::Load() {
  ProfileStorage::LoadResult loaded = Storage().Load();
  if (loaded.data && loaded.data->PlayerData) {
    _data = std::move(*loaded.data);
    BringIntoRange(_data);
    UpdateRuntimeByLoadedData();
  } else {
    // No file, or none that could be used (moved aside by the storage): a
    // fresh start, as on a first launch.
    Clear();
  }
  CheckFirstSession();
}

void DataManager::Clear() {
  _loaded = true;
  _data = _defaultProfile ? _defaultProfile->profileData : GameData::WithNewPlayer();
  if (!_data.PlayerData) _data.PlayerData.emplace();
  if (Save()) {
    // Read back what was written, so the live record is exactly the file.
    ProfileStorage::LoadResult written = Storage().Load();
    if (written.data && written.data->PlayerData) _data = std::move(*written.data);
  }
  // Without a file the copy of the default profile stays live; the next save
  // tries the disk again.
  CheckFirstSession();
  UpdateRuntimeByLoadedData();
}

void DataManager::CheckFirstSession() {
  if (_clearProfileOnStart) engine::PlayerPrefs::DeleteAll();
  if (!engine::PlayerPrefs::HasKey(kFirstSessionKey)) engine::PlayerPrefs::SetInt(kFirstSessionKey, 1);
  engine::PlayerPrefs::Save();
  // The engine has a single quality level, so there is nothing to choose here.
  engine::Log::Info("Set default quality");
}

// A file edited by hand or written by another version may hold values this
// game cannot use; they are corrected here, and the next save writes them so.
void DataManager::BringIntoRange(GameData& data) const {
  data.SoundValue = std::clamp(data.SoundValue, 0.0f, 1.0f);
  data.MusicValue = std::clamp(data.MusicValue, 0.0f, 1.0f);
  if (data.TypeLanguage != TypeLanguageEnum::English && data.TypeLanguage != TypeLanguageEnum::Russian)
    // Init set the default profile's language from the device's.
    data.TypeLanguage = _defaultProfile ? _defaultProfile->profileData.TypeLanguage : TypeLanguageEnum::English;
  if (data.PlayerData && data.PlayerData->IdLastLevel < 0) data.PlayerData->IdLastLevel = 0;
  if (data.PlayerData) {
    LevelStars::BringIntoRange(*data.PlayerData);
    // A negative debt would take coins away.
    if (data.PlayerData->RewardOwed < 0) data.PlayerData->RewardOwed = 0;
  }
}

ProfileStorage& DataManager::Storage() {
  ProfileStorage wanted = ProfileStorage::ForProfile(_profileName);
  if (!_storage || _storage->Path() != wanted.Path()) _storage.emplace(std::move(wanted));
  return *_storage;
}

void DataManager::UpdateRuntimeByLoadedData() {
  SetSoundValue(_data.SoundValue, false);
  SetMusicValue(_data.MusicValue, false);
}

void DataManager::DeleteSave() {
  if (engine::PlayerPrefs::HasKey(kFirstSessionKey)) engine::PlayerPrefs::DeleteKey(kFirstSessionKey);
  Storage().Delete();
}

void DataManager::SetDataDirty() {
  _dataDirty = true;
  if (_defferSaveRoutine && !_defferSaveRoutine->Finished()) return;
  _defferSaveRoutine.reset();
  if (engine::Engine::Current() && gameObject().activeInHierarchy())
    _defferSaveRoutine = StartCoroutine(DefferSaveAfterDelay());
  // No frame loop will run the timer (the store is switched off): save now.
  if (!_defferSaveRoutine) DefferSave();
}

engine::Routine DataManager::DefferSaveAfterDelay() {
  co_await engine::RealSeconds{kDefferSaveDelay};
  _defferSaveRoutine.reset();
  DefferSave();
}

void DataManager::DefferSave() {
  // Another write (a setting, a purchase, a win) may have taken it already.
  // One the disk refuses keeps the profile dirty and is retried.
  if (_dataDirty) Save();
}

void DataManager::FlushPendingSave() {
  if (_defferSaveRoutine) {
    StopCoroutine(_defferSaveRoutine);
    _defferSaveRoutine.reset();
  }
  if (_dataDirty)
    DefferSave();
  else if (engine::PlayerPrefs::HasUnsavedChanges())
    // A preference the disk refused (the skin worn) is tried once more too.
    engine::PlayerPrefs::Save();
}

// --- reading --------------------------------------------------------------------------

GameData& DataManager::GetCurrentData() {
  EnsureLoaded();
  return _data;
}

PlayerData& DataManager::PlayerData() {
  EnsureLoaded();
  // Only a record made by hand lacks one; every load and Clear provide it.
  if (!_data.PlayerData) _data.PlayerData.emplace();
  return *_data.PlayerData;
}

std::int64_t DataManager::Money() { return PlayerData().Money; }
std::int32_t DataManager::LastLevel() { return PlayerData().IdLastLevel; }
bool DataManager::Vibration() { return GetCurrentData().Vibration; }
float DataManager::SoundValue() { return GetCurrentData().SoundValue; }
float DataManager::MusicValue() { return GetCurrentData().MusicValue; }
bool DataManager::IsAdsDisabled() { return PlayerData().adsDisabled; }
bool DataManager::CheckForSpend(std::int64_t money) { return Money() >= money; }

// --- changing -------------------------------------------------------------------------

void DataManager::SetSoundValue(float soundValue, bool autoSave) {
  GetCurrentData().SoundValue = soundValue;
  engine::Services::Audio().SetSoundVolume(soundValue);
  if (autoSave) Save();
}

void DataManager::SetMusicValue(float musicValue, bool autoSave) {
  GetCurrentData().MusicValue = musicValue;
  engine::Services::Audio().SetMusicVolume(musicValue);
  if (autoSave) Save();
}

void DataManager::SetVibrationValue(bool vibrationValue, bool autoSave) {
  GetCurrentData().Vibration = vibrationValue;
  if (autoSave) Save();
}

void DataManager::SetLanguage(TypeLanguageEnum language, bool autoSave) {
  GetCurrentData().TypeLanguage = language;
  const bool russian = language == TypeLanguageEnum::Russian;
  // The stored preference counts the other way round from the enumeration.
  engine::PlayerPrefs::SetInt(kLanguageKey, russian ? 0 : 1);
  DLocalizationManager::Instance().ChangeLanguage(russian ? "RU" : "EN");
  const TypeLanguageEnum current = _data.TypeLanguage;
  _languageListeners.Notify([current](ILanguageListener& l) { l.OnLanguageChange(current); });
  if (autoSave) SetDataDirty();
}

void DataManager::NotifyMoney(std::int64_t oldMoney) {
  const std::int64_t newMoney = PlayerData().Money;
  _moneyListeners.Notify([newMoney, oldMoney](IMoneyListener& l) { l.OnMoneyChange(newMoney, oldMoney); });
}

void DataManager::SetMoney(std::int64_t money) {
  kelvano::PlayerData& player = PlayerData();
  const std::int64_t old = player.Money;
  player.Money = money;
  NotifyMoney(old);
  SetDataDirty();
}

void DataManager::AddMoney(std::int64_t money) {
  kelvano::PlayerData& player = PlayerData();
  const std::int64_t old = player.Money;
  std::int64_t room = 0;
  // Only a balance near the bottom of the 64-bit range (a hand-edited file)
  // overflows the room; it then has room for anything that still fits.
  if (__builtin_sub_overflow(kMoneyLimit, old, &room)) room = INT64_MAX;
  std::int64_t sum = 0;
  if (money < room && !__builtin_add_overflow(old, money, &sum)) player.Money = sum;
  if (player.Money != old) NotifyMoney(old);
  SetDataDirty();
}

bool DataManager::SpendMoney(std::int64_t money) {
  if (!CheckForSpend(money)) return false;
  kelvano::PlayerData& player = PlayerData();
  const std::int64_t old = player.Money;
  player.Money = std::max<std::int64_t>(0, player.Money - money);
  if (player.Money != old) NotifyMoney(old);
  SetDataDirty();
  return true;
}

void DataManager::SetIdLevel(std::int32_t id) {
  PlayerData().IdLastLevel = id;
  SetDataDirty();
}

void DataManager::LevelUp() {
  // At the top the counter stays: past the last level the game cycles anyway.
  // It never goes down either, not even from above the top a file can hold.
  std::int32_t& level = PlayerData().IdLastLevel;
  level = std::max(level, LevelCounter::Next(level));
  SetDataDirty();
}

void DataManager::DisableAds() {
  PlayerData().adsDisabled = true;
  AdmobStaticData::DisableAds();
  SetDataDirty();
}

void DataManager::SetNewNickName(const std::string& nickName) {
  PlayerData().NickName = nickName;
  SetDataDirty();
}

void DataManager::SetRateUs() {
  GetCurrentData().TimeShowRateUse = true;
  SetDataDirty();
}

ObjectPlayer& DataManager::GetDataObject(TypeObjectEnum typeObject) {
  std::vector<ObjectPlayer>& objects = PlayerData().ObjectPlayer;
  auto it = std::find_if(objects.begin(), objects.end(), [typeObject](const ObjectPlayer& o) { return o.TypeObject == typeObject; });
  if (it != objects.end()) return *it;
  objects.emplace_back(typeObject, 0);
  SetDataDirty();
  return objects.back();
}

namespace {

// A count a damaged file put at the edge of its number stays there.
std::int32_t SaturatedCount(std::int64_t count) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void DataManager::AddObject(TypeObjectEnum typeObjectEnum, std::int32_t addObject) {
  std::int32_t& count = GetDataObject(typeObjectEnum).count;
  count = SaturatedCount(static_cast<std::int64_t>(count) + addObject);
  SetDataDirty();
}

void DataManager::RemoveObject(TypeObjectEnum typeObject) {
  std::vector<ObjectPlayer>& objects = PlayerData().ObjectPlayer;
  auto it = std::find_if(objects.begin(), objects.end(), [typeObject](const ObjectPlayer& o) { return o.TypeObject == typeObject; });
  if (it == objects.end()) {
    engine::Log::Error("DataManager.RemoveObject: the player owns no " + std::string(TypeObjectName(typeObject)) +
                       " (" + std::to_string(static_cast<std::int32_t>(typeObject)) + "); nothing removed");
    return;
  }
  it->count = SaturatedCount(static_cast<std::int64_t>(it->count) - 1);
  SetDataDirty();
}

// --- level results --------------------------------------------------------------------

int DataManager::RecordWin(std::int32_t level, int stars, bool levelUp, std::int64_t reward) {
  kelvano::PlayerData& player = PlayerData();
  const int best = LevelStars::Keep(player, level, stars);
  if (levelUp) {
    LevelUp();
    // Owed, not paid: the coins come with the win screen's button, as designed.
    std::int64_t owed = 0;
    if (reward > 0 && !__builtin_add_overflow(player.RewardOwed, reward, &owed)) player.RewardOwed = owed;
  }
  Save();
  return best;
}

void DataManager::PayRewardOwed() {
  kelvano::PlayerData& player = PlayerData();
  const std::int64_t owed = player.RewardOwed;
  player.RewardOwed = 0;
  AddMoney(owed);
}

std::int64_t DataManager::RewardOwed() { return PlayerData().RewardOwed; }

int DataManager::BestStars(std::int64_t level) { return LevelStars::Get(PlayerData(), level); }

// --- listeners ------------------------------------------------------------------------

void DataManager::AddMoneyListener(IMoneyListener* listener) { _moneyListeners.Add(listener); }
void DataManager::RemoveMoneyListener(IMoneyListener* listener) { _moneyListeners.Remove(listener); }
void DataManager::AddLanguageListener(ILanguageListener* listener) { _languageListeners.Add(listener); }
void DataManager::RemoveLanguageListener(ILanguageListener* listener) { _languageListeners.Remove(listener); }

}  // namespace kelvano
