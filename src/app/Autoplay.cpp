#include "app/Autoplay.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ScreenFail.h"
#include "game/ScreenWin.h"
#include "game/OffListLevel.h"
#include "platform/Scene.h"
#include "profile/DataManager.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"
#include "ui/GUIController.h"

namespace kelvano {
namespace {

// A level that has not ended after this many frames (four minutes at 60 fps)
// will not end: the bot is stuck, and waiting longer only hides it.
constexpr long long kStuckFrames = 60LL * 240;

std::string ActiveSceneName() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

}  // namespace

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // A line such as "VmHWM:   51200 kB" gives 51200: the six-character label is cut off, and stol
  // skips the blanks and stops at the unit.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  // Used when the status file or its line is absent; Linux gives ru_maxrss in KiB too.
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) return usage.ru_maxrss;
  return 0;
}

void BotFingerInput::Poll(engine::InputSnapshot& out) {
  engine::InputSnapshot device;
  if (device_) device_->Poll(device);
  finger_.Poll(out);
  out.keysDown = std::move(device.keysDown);
  out.keysHeld = std::move(device.keysHeld);
  out.text = std::move(device.text);
  out.quit = out.quit || device.quit;
  out.background = device.background;
  out.foreground = device.foreground;
}

Autoplay::Autoplay(int levels, engine::Engine& engine, engine::IInputSource* device, int replayLevel)
    : wanted_(levels), engine_(engine), input_(device), bot_(input_.Finger()) {
  // The engine now holds a pointer to a member of this object, so the engine must outlive it, and
  // the destructor takes the pointer back before input_ is gone.
  engine_.SetInputSource(&input_);
  if (replayLevel >= 0) bot_.ReplayFromMap(replayLevel);
}

Autoplay::~Autoplay() { engine_.SetInputSource(nullptr); }

bool Autoplay::Frame() {
  // The kernel's high-water mark is only brought up to date when memory is
  // unmapped, so it can read lower later on: the run keeps its own peak of
  // it, read once a second of play.
  if (totalFrames_++ % 60 == 0) SamplePeak();
  Track();
  if (stuck_) return false;
  if (static_cast<int>(levels_.size()) >= wanted_ && !playing_) return false;
  bot_.Tick();
  return true;
}

void Autoplay::Track() {
  if (++idleFrames_ > kStuckFrames) {
    stuck_ = true;
    return;
  }
  if (!playing_) {
    stuckWhere_ = "waiting for level " + std::to_string(levels_.size() + 1) + " to start in scene \"" +
                  ActiveSceneName() + "\"";
    if (!KelvanoGame::IsAwake() || !GameManager::IsAwake()) return;
    KelvanoGame& game = KelvanoGame::Instance();
    if (GameManager::Instance().CurrentStateGame() != StateGameEnum::Game || game.IsEndGame()) return;
    playing_ = true;
    ended_ = reported_ = false;
    current_ = AutoplayLevel{};
    current_.level = LevelCounter::Number(LevelProgress::PlayedLevel());
    current_.replay = LevelProgress::IsReplaying();
    if (const OffListLevel* special = OffListLevelInPlay())
      current_.special = special->kind == OffListKind::Player ? "player" : "daily";
    if (LevelController* level = game.LevelController()) current_.slot = level->LevelIndex();
    if (const OffListLevel* special = OffListLevelInPlay(); special && special->kind == OffListKind::Daily)
      current_.daily = special->id;
    idleFrames_ = 0;
    return;
  }
  if (!ended_) {
    stuckWhere_ = "playing level " + std::to_string(current_.level);
    if (!KelvanoGame::IsAwake()) return;
    KelvanoGame& game = KelvanoGame::Instance();
    ++current_.frames;
    if (LevelController* level = game.LevelController()) current_.pops = level->CountPopKill();
    if (game.IsEndGame()) {
      ended_ = true;
      idleFrames_ = 0;
    }
    return;
  }
  if (!reported_) {
    stuckWhere_ = "waiting for the result screen of level " + std::to_string(current_.level);
    if (ScreenWin* win = ShownScreen<ScreenWin>()) {
      current_.won = true;
      current_.reward = win->Reward();
    } else if (!ShownScreen<ScreenFail>()) {
      return;
    }
    current_.peakRssKiB = SamplePeak();
    levels_.push_back(current_);
    reported_ = true;
    idleFrames_ = 0;
    return;
  }
  // The result is pressed once the game scene gives way to "loading"; by then
  // the next-level button has paid its reward.
  stuckWhere_ = "waiting for the result of level " + std::to_string(current_.level) + " to be pressed";
  if (ActiveSceneName() == kGameScene) return;
  playing_ = false;
  idleFrames_ = 0;
}

long Autoplay::SamplePeak() {
  peakKiB_ = std::max(peakKiB_, PeakResidentKiB());
  return peakKiB_;
}

int Autoplay::Finish(std::ostream& out) const {
  int won = 0, pops = 0, replays = 0;
  long long frames = 0;
  long long rewards = 0;
  char line[256];
  for (const AutoplayLevel& l : levels_) {
    std::snprintf(line, sizeof line,
                  "level=%d slot=%d result=%s frames=%lld pops=%d reward=%d peak_rss_kib=%ld replay=%s\n", l.level,
                  l.slot, l.won ? "won" : "failed", l.frames, l.pops, l.reward, l.peakRssKiB, l.replay ? "yes" : "no");
    std::string text = line;
    // A daily puzzle is no slot of the list: its line names its day.
    if (!l.daily.empty()) text.insert(text.size() - 1, " daily=" + l.daily);
    // A level a player drew is no slot either.
    if (std::string(l.special) == "player") text.insert(text.size() - 1, " special=player");
    out << text;
    won += l.won ? 1 : 0;
    pops += l.pops;
    frames += l.frames;
    rewards += l.reward;
    replays += l.replay ? 1 : 0;
  }
  // Looked up, not asked for: asking would make a store where none is left.
  DataManager* profile = engine_.FindObjectOfType<DataManager>(true);
  const long long coins = profile ? static_cast<long long>(profile->Money()) : -1;
  const int played = static_cast<int>(levels_.size());
  std::snprintf(line, sizeof line,
                "autoplay: levels=%d/%d won=%d failed=%d frames=%lld pops=%d rewards=%lld coins=%lld "
                "ads_closed=%d replays=%d peak_rss_kib=%ld\n",
                played, wanted_, won, played - won, frames, pops, rewards, coins, bot_.AdsClosed(), replays,
                std::max(peakKiB_, PeakResidentKiB()));
  out << line;
  if (stuck_) out << "autoplay: stuck " << stuckWhere_ << " after " << totalFrames_ << " frames\n";
  else if (played < wanted_) out << "autoplay: stopped before every level was played\n";
  out.flush();
  return played == wanted_ && won == wanted_ && !stuck_ ? 0 : 1;
}

}  // namespace kelvano
