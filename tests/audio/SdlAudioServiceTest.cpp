/*
 * Exercises the SDL audio service in each way it can run: silent without a device, mixing on the
 * dummy driver, and opening its device in the background. Calls made on the test thread return ids
 * and update bookkeeping at once, while mixing goes on in another thread, so results that depend
 * on played audio are polled with WaitFor. Update stands for a game frame: it ends the duplicate
 * rule's window, counts time towards background synthesis and takes over a device opened in the
 * background. The last part checks, on Linux, how a sound server is detected.
 */
#include "platform/sdl/SdlAudioService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/Log.h"
#include "platform/audio/Synth.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::kNoSound;
using engine::MusicSettings;
using engine::SdlAudioOptions;
using engine::SdlAudioService;

const AudioClip kClick{"button_click"};
const AudioClip kPop{"bubble_pop_1"};
const AudioClip kTick{"timer_tick"};
const AudioClip kFireworks{"fireworks"};
const AudioClip kTheme{"music_theme"};

// The mixer runs on the device's own thread; wait for it, giving up after a while.
bool WaitFor(const std::function<bool()>& done, double seconds = 3.0) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tried before the deadline, so one that already holds returns without
  // sleeping. A timeout gives false rather than failing, which is why callers wrap it in an
  // assertion.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

enum class Mode { Silent, Mixing };

// Both ways the service can run: silently (no device) and really mixing on SDL's
// dummy driver, which plays to nowhere. The caller sees the same bookkeeping.
class AudioService : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    // Has to precede the service's construction, because SDL picks its driver from this variable
    // when audio starts. The final 1 overwrites a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioOptions options;
    // In Silent mode the dummy driver is refused and counts as no device, so both modes run under
    // the same environment.
    options.acceptDummyDriver = GetParam() == Mode::Mixing;
    audio = std::make_unique<SdlAudioService>(options);
    if (GetParam() == Mode::Mixing) {
      // A fatal failure in SetUp keeps the test body from running, so no Mixing case passes while
      // really silent.
      ASSERT_TRUE(audio->HasDevice());
    }
  }
  // Ends the service while world is still there to take its last log lines.
  void TearDown() override { audio.reset(); }
  bool Mixing() const { return GetParam() == Mode::Mixing; }

  testing_support::TestWorld world;  // the run the service's lines go to, off stderr
  std::unique_ptr<SdlAudioService> audio;
};

TEST_P(AudioService, IdsArePositiveUniqueAndSharedWithMusic) {
  EXPECT_EQ(audio->Play(AudioClip{}), kNoSound);
  EXPECT_EQ(audio->PlayLoop(AudioClip{}), kNoSound);
  EXPECT_EQ(audio->PlayMusic(AudioClip{}, {}), kNoSound);
  int a = audio->Play(kClick);
  int b = audio->Play(kClick);
  int m = audio->PlayMusic(kTheme, {});
  int l = audio->PlayLoop(kTick);
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(b, m);
  EXPECT_NE(m, l);
  EXPECT_EQ(audio->CurrentMusic(), m);
  // Stopping no sound, or an id never handed out, must do nothing; the loop still playing
  // afterwards shows it.
  audio->Stop(kNoSound);
  audio->Stop(12345);
  EXPECT_TRUE(audio->IsPlaying(l));
  audio->Stop(l);
  EXPECT_FALSE(audio->IsPlaying(l));
  audio->Stop(m);
  EXPECT_EQ(audio->CurrentMusic(), kNoSound);
}

TEST_P(AudioService, DuplicateRuleHoldsUntilTheNextFrame) {
  struct Step {
    const char* what;
    bool ignore;
    // Gets the id of the pop already started in this frame and returns the id of the second
    // request, which equals first only when that request was filtered.
    std::function<int(SdlAudioService&, int first)> act;
    bool sameAsFirst;
  };
  const Step steps[] = {
      {"switch off: every pop plays", false, [](SdlAudioService& s, int) { return s.Play(kPop); }, false},
      {"switch on: a second pop this frame", true, [](SdlAudioService& s, int) { return s.Play(kPop); }, true},
      {"a loop of the same clip is another sound", true, [](SdlAudioService& s, int) { return s.PlayLoop(kPop); }, false},
      {"another clip", true, [](SdlAudioService& s, int) { return s.Play(kClick); }, false},
      {"after Stop it may start again", true,
       [](SdlAudioService& s, int first) {
         s.Stop(first);
         return s.Play(kPop);
       },
       false},
      {"next frame", true,
       [](SdlAudioService& s, int) {
         s.Update(1 / 60.0f);
         return s.Play(kPop);
       },
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Begins a new frame for each step. Otherwise a pop left from the step before could be taken
    // as the duplicate, and first would not be a new sound.
    audio->Update(1 / 60.0f);
    audio->SetIgnoreDuplicateSounds(step.ignore);
    int first = audio->Play(kPop);
    int second = step.act(*audio, first);
    EXPECT_EQ(second == first, step.sameAsFirst);
    EXPECT_NE(second, kNoSound);
  }
  audio->SetIgnoreDuplicateSounds(true);
  EXPECT_EQ(audio->PlayMusic(kTheme, {}) == audio->PlayMusic(kTheme, {}), false) << "music is never filtered";
}

TEST_P(AudioService, VolumesAreKeptClampedAndFollowedByTheMusic) {
  EXPECT_EQ(audio->SoundVolume(), 1.0f);
  EXPECT_EQ(audio->MusicVolume(), 1.0f);
  EXPECT_EQ(audio->MasterVolume(), 1.0f);
  audio->SetSoundVolume(0.0f);
  audio->SetMusicVolume(0.5f);
  audio->SetMasterVolume(0.5f);
  EXPECT_EQ(audio->SoundVolume(), 0.0f);
  // The gain is music volume times master volume, 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(audio->MusicGain(), 0.25f);
  // Values outside 0 to 1 are clamped: 3.0 is kept as 1 and -1.0 as 0.
  audio->SetSoundVolume(3.0f);
  audio->SetMusicVolume(-1.0f);
  EXPECT_EQ(audio->SoundVolume(), 1.0f);
  EXPECT_EQ(audio->MusicVolume(), 0.0f);
  EXPECT_EQ(audio->MusicGain(), 0.0f);
}

TEST_P(AudioService, SceneChangeStopsLoopsAndMusicUnlessItPersists) {
  int loop = audio->PlayLoop(kTick);
  MusicSettings keep;
  keep.persist = true;
  int music = audio->PlayMusic(kTheme, keep);
  audio->OnSceneChanged();
  EXPECT_FALSE(audio->IsPlaying(loop));
  EXPECT_EQ(audio->CurrentMusic(), music);
  EXPECT_TRUE(audio->IsPlaying(music));
  // A second change shows that persisting is not used up by the first.
  audio->OnSceneChanged();
  EXPECT_EQ(audio->CurrentMusic(), music);

  int scene = audio->PlayMusic(kTheme, {});
  audio->OnSceneChanged();
  EXPECT_EQ(audio->CurrentMusic(), kNoSound);
  // CurrentMusic is cleared at once, but the old track may sound a little longer in the mixer, so
  // its end is waited for.
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(scene); }));
  // The loop may start again at once in the new scene, the duplicate rule notwithstanding.
  audio->SetIgnoreDuplicateSounds(true);
  EXPECT_NE(audio->PlayLoop(kTick), loop);
}

INSTANTIATE_TEST_SUITE_P(BothModes, AudioService, ::testing::Values(Mode::Silent, Mode::Mixing),
                         [](const auto& info) { return info.param == Mode::Silent ? "Silent" : "Mixing"; });

// --- what only a mixing service does -----------------------------------------------------------

class MixingAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioOptions options;
    options.acceptDummyDriver = true;
    audio = std::make_unique<SdlAudioService>(options);
    ASSERT_TRUE(audio->HasDevice());
  }
  std::unique_ptr<SdlAudioService> audio;
};

// A pop-it session as a player makes it: the music under it, a finger sliding
// over a row of bubbles (several pops at once, again and again), the toy
// turning, the win. The mixer keeps headroom and limits its sum: not one
// sample reaches full scale.
TEST_F(MixingAudio, APoppingSessionNeverClips) {
  MusicSettings settings;
  settings.volume = 0.6f;
  audio->PlayMusic(kTheme, settings);
  // Makes sure the mixer is really running under the pops before the first burst.
  ASSERT_TRUE(WaitFor([&] { return audio->MusicFramesMixed() > 2048; }));
  const char* pops[] = {"bubble_pop_1", "bubble_pop_2", "bubble_pop_3"};
  for (int burst = 0; burst < 12; ++burst) {
    // Six pops cycle through three clips, each twice per burst. Adding burst shifts the start:
    // burst 0 begins with bubble_pop_1, burst 1 with bubble_pop_2.
    for (int finger = 0; finger < 6; ++finger) audio->Play(AudioClip{pops[(burst + finger) % 3]});
    if (burst == 6) audio->Play(AudioClip{"toy_complete"});
    audio->Update(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  audio->Play(AudioClip{"screen_win"});
  audio->Play(AudioClip{"win_effects"});
  // Taken after the win sounds are requested, so the further 22050 frames waited for are mixed
  // with them in play, and the clip count covers the loudest stretch too.
  const unsigned long long mixed = audio->MusicFramesMixed();
  ASSERT_TRUE(WaitFor([&] { return audio->MusicFramesMixed() > mixed + 22050; }, 10.0));
  EXPECT_EQ(audio->ClippedSamples(), 0u);
}

TEST_F(MixingAudio, SynthesisesEachClipOnItsFirstPlayOnly) {
  EXPECT_EQ(audio->CachedClips(), 0u);
  audio->Play(kClick);
  audio->Play(kClick);
  EXPECT_EQ(audio->CachedClips(), 1u);
  // An unknown name still gets a cache entry of its own, so the count goes from 1 to 2.
  audio->Play(AudioClip{"not_a_game_clip"});
  EXPECT_EQ(audio->CachedClips(), 2u);
  audio->PlayMusic(kTheme, {});
  EXPECT_EQ(audio->CachedClips(), 2u) << "the theme is streamed, not cached";
}

TEST_F(MixingAudio, AfterTheFirstSecondTheEffectsNotPlayedYetAreMadeInTheBackground) {
  audio->Play(kClick);
  // Game time comes from Update's argument, not from the clock: 0.5 stays below the first second,
  // and the 0.6 that follows brings it to 1.1 and starts the background work.
  audio->Update(0.5f);
  EXPECT_EQ(audio->ReadyClips(), 1u) << "nothing is made while the game starts up";
  audio->Update(0.6f);
  const std::size_t all = engine::Synth::EffectNames().size();
  ASSERT_TRUE(WaitFor([&] { return audio->ReadyClips() == all; }, 10.0));
  int win = audio->Play(AudioClip{"win_effects"});
  EXPECT_TRUE(audio->IsPlaying(win));
  // Two different counts: CachedClips grows with what was played, here the click and the win,
  // while ReadyClips also includes what the background made ahead.
  EXPECT_EQ(audio->CachedClips(), 2u);
  EXPECT_EQ(audio->ReadyClips(), all);
}

TEST_F(MixingAudio, OneShotPlaysOutWhileStopEndsASoundAtOnce) {
  // The sound that is stopped is a loop: a long one-shot could also play out
  // while a loaded machine keeps this thread waiting, and the check would race it.
  int click = audio->Play(kClick);
  int tick = audio->PlayLoop(kTick);
  EXPECT_TRUE(audio->IsPlaying(click));
  // Nothing stops the click; it has to end by itself, and the loop started beside it must outlast
  // it.
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(click); }, 10.0));
  EXPECT_TRUE(audio->IsPlaying(tick));
  audio->Stop(tick);
  EXPECT_FALSE(audio->IsPlaying(tick));
}

// The opposite of the loop: a one-shot begun in the old scene is left to finish, so a sound fired
// just before a change is not cut.
TEST_F(MixingAudio, SceneChangeLetsOneShotsPlayOut) {
  int fireworks = audio->Play(kFireworks);
  int loop = audio->PlayLoop(kTick);
  audio->OnSceneChanged();
  EXPECT_TRUE(audio->IsPlaying(fireworks));
  EXPECT_FALSE(audio->IsPlaying(loop));
}

TEST_F(MixingAudio, SoundVolumeAndMasterApplyToPlayingAndNewSounds) {
  int loop = audio->PlayLoop(kTick);
  EXPECT_FLOAT_EQ(audio->SoundGain(loop), 1.0f);
  audio->SetSoundVolume(0.5f);
  // A change reaches a loop that is already playing. The gain is sound volume times master volume,
  // so halving both gives 0.5 and then 0.25, and a sound started later begins at 0.25.
  EXPECT_NEAR(audio->SoundGain(loop), 0.5f, 0.01f);
  audio->SetMasterVolume(0.5f);
  EXPECT_NEAR(audio->SoundGain(loop), 0.25f, 0.01f);
  int later = audio->PlayLoop(AudioClip{"reborn"});
  EXPECT_NEAR(audio->SoundGain(later), 0.25f, 0.01f);
  audio->SetMasterVolume(0.0f);
  EXPECT_EQ(audio->SoundGain(loop), 0.0f);
  EXPECT_TRUE(audio->IsPlaying(loop)) << "muted, not stopped";
}

TEST_F(MixingAudio, MusicIsStreamedAtItsVolumeAndFadesOut) {
  MusicSettings settings;
  settings.volume = 0.6f;
  settings.fadeOutSeconds = 0.2f;
  audio->SetMusicVolume(0.5f);
  int music = audio->PlayMusic(kTheme, settings);
  // The level is read only after some frames have been mixed, when the stream is under way.
  ASSERT_TRUE(WaitFor([&] { return audio->MusicFramesMixed() > 4096; }));
  // The track's own volume times the music volume: 0.6 * 0.5 = 0.3.
  EXPECT_NEAR(audio->MusicLevel(music), 0.3f, 0.01f);
  // New music takes over as current immediately, while the old track keeps its id until its 0.2
  // second fade is over. For that time both exist, hence the wait.
  int next = audio->PlayMusic(kTheme, {});
  EXPECT_EQ(audio->CurrentMusic(), next);
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(music); }));
  EXPECT_TRUE(audio->IsPlaying(next));
  audio->StopMusic();
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(next); }));
}

TEST_F(MixingAudio, EffectPlayedAsMusicThatDoesNotLoopEndsTheMusic) {
  MusicSettings once;
  once.loop = false;
  int music = audio->PlayMusic(kClick, once);
  ASSERT_TRUE(WaitFor([&] { return !audio->IsPlaying(music); }));
  // Lets a frame go by after the clip has ended; CurrentMusic is expected to be clear by then, not
  // sooner.
  audio->Update(1 / 60.0f);
  EXPECT_EQ(audio->CurrentMusic(), kNoSound);
}

TEST(SdlAudioWithoutDevice, WarnsOnceAndStaysSilent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Must exist before the service, because the warning is already counted right after
  // construction.
  engine::LogCapture log;
  // Default options do not accept the dummy driver, so this service ends up without a device.
  SdlAudioService audio;
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_EQ(log.Count("No audio device"), 1);
  EXPECT_TRUE(log.Contains("No audio device", engine::LogLevel::Warning));
  audio.Play(kClick);
  audio.PlayMusic(kTheme, {});
  EXPECT_EQ(audio.CachedClips(), 0u) << "nothing is synthesised for nobody to hear";
  EXPECT_EQ(log.Count("No audio device"), 1);
}

TEST(SdlAudioWithoutDevice, SecondServiceWhileTheFirstHoldsTheDeviceStaysSilent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioOptions options;
  options.acceptDummyDriver = true;
  SdlAudioService first(options);
  ASSERT_TRUE(first.HasDevice());
  // Started after the first service has opened, so the one warning counted belongs to the second.
  engine::LogCapture log;
  SdlAudioService second(options);
  EXPECT_FALSE(second.HasDevice());
  EXPECT_EQ(log.Count("No audio device"), 1);
  // Without a device a valid id is still handed out, so callers need no special case.
  EXPECT_GT(second.Play(kClick), 0);
}

// The launcher opens the device on a thread of its own so the first frame does
// not wait for a sound server. What the game asks for meanwhile is kept and
// starts once a frame finds the device open.
class AudioOpenedInBackground : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  static SdlAudioOptions Options(bool device) {
    SdlAudioOptions options;
    // False makes the dummy driver count as no device, which is how the failed opening is tested.
    options.acceptDummyDriver = device;
    options.openInBackground = true;
    return options;
  }
  // Frames go by until the opening is over.
  static bool Settle(SdlAudioService& audio) {
    return WaitFor([&] {
      // Update belongs inside the wait: a frame is what takes over the finished opening, so
      // polling Opening alone could run until the timeout.
      audio.Update(0.016f);
      return !audio.Opening();
    });
  }
  testing_support::TestWorld world;
};

TEST_F(AudioOpenedInBackground, WhatWasAskedForBeforeTheDeviceOpenedPlaysOnceItIs) {
  SdlAudioService audio(Options(true));
  ASSERT_TRUE(audio.Opening()) << "no frame has gone by yet";
  EXPECT_FALSE(audio.HasDevice());
  const int click = audio.Play(kClick);
  const int tick = audio.PlayLoop(kTick);
  const int stopped = audio.PlayLoop(kPop);
  // Stopped while still only a request, so it must be neither started nor synthesised later; the
  // count of 2 below depends on that.
  audio.Stop(stopped);
  const int music = audio.PlayMusic(kTheme, {});
  EXPECT_TRUE(audio.IsPlaying(click));
  EXPECT_TRUE(audio.IsPlaying(tick));
  EXPECT_FALSE(audio.IsPlaying(stopped));
  EXPECT_EQ(audio.CurrentMusic(), music);

  ASSERT_TRUE(Settle(audio));
  ASSERT_TRUE(audio.HasDevice());
  // Only the loop is checked here, since the short click may already have played out by the time
  // the frames have settled.
  EXPECT_TRUE(audio.IsPlaying(tick));
  EXPECT_FALSE(audio.IsPlaying(stopped)) << "a sound stopped before the device opened stays stopped";
  EXPECT_EQ(audio.CachedClips(), 2u) << "the click and the tick were made for the device, the stopped pop not";
  EXPECT_EQ(audio.CurrentMusic(), music);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_TRUE(WaitFor([&] { return audio.MusicFramesMixed() > 0; })) << "the music reaches the device";
  EXPECT_TRUE(WaitFor([&] { return !audio.IsPlaying(click); })) << "the one-shot played out";
}

TEST_F(AudioOpenedInBackground, LoopsOfALeftSceneAndStoppedMusicDoNotStartLate) {
  SdlAudioService audio(Options(true));
  const int tick = audio.PlayLoop(kTick);
  audio.PlayMusic(kTheme, {});
  // Drops the waiting loop and the music, which does not persist. After the opening, zero cached
  // clips and zero music frames show that neither was started even briefly.
  audio.OnSceneChanged();
  EXPECT_EQ(audio.CurrentMusic(), kNoSound);
  ASSERT_TRUE(Settle(audio));
  ASSERT_TRUE(audio.HasDevice());
  EXPECT_FALSE(audio.IsPlaying(tick));
  EXPECT_EQ(audio.CurrentMusic(), kNoSound);
  EXPECT_EQ(audio.CachedClips(), 0u);
  EXPECT_EQ(audio.MusicFramesMixed(), 0u);
}

TEST_F(AudioOpenedInBackground, NoDeviceWarnsOnceWhenTheOpeningEnds) {
  // Begins before the service, so a warning from any point of the opening is counted, and the
  // count of 1 rules out a second one.
  engine::LogCapture log;
  SdlAudioService audio(Options(false));  // the dummy driver counts as no device
  const int tick = audio.PlayLoop(kTick);
  ASSERT_TRUE(Settle(audio));
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_EQ(log.Count("No audio device"), 1);
  EXPECT_TRUE(audio.IsPlaying(tick)) << "silent bookkeeping goes on as without a device";
  EXPECT_EQ(audio.CachedClips(), 0u);
}

TEST_F(AudioOpenedInBackground, GoneBeforeTheOpeningEndedLeavesTheDeviceFree) {
  {
    // The inner scope destroys this service straight away, with its opening possibly still under
    // way. If it kept the device, next would end up silent like the second service in the earlier
    // test.
    SdlAudioService early(Options(true));
    early.Play(kClick);
  }
  SdlAudioService next(Options(true));
  ASSERT_TRUE(Settle(next));
  EXPECT_TRUE(next.HasDevice());
}

}  // namespace

#if defined(__linux__)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvSetting {
 public:
  // A null value removes the variable for the test. The name is kept as a pointer, so it must
  // outlive this object; string literals do.
  EnvSetting(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may no longer be valid once the
    // variable is changed.
    if (const char* was = std::getenv(name)) previous_ = std::string(was);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // A variable that was not set before is removed again rather than left empty.
  ~EnvSetting() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the old value a second time, possibly in the middle of another setting.
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(SoundServerListedTest, ASessionSocketOrANamedServerIsListedAPlainFileIsNot) {
  // A system-wide socket would count as a listed server, and the checks for false below could not
  // hold.
  if (std::filesystem::exists("/run/pulse/native")) GTEST_SKIP() << "this machine runs a system-wide sound server";
  // A writable array, not a pointer to a literal: mkdtemp replaces the six X characters in place
  // with the name it chose.
  char pattern[] = "/tmp/kelvano-pulse-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path runtime(pattern);
  std::filesystem::create_directories(runtime / "pulse");
  // With no server named and the runtime directory pointing at the empty temporary one, the answer
  // depends only on what the test puts at pulse/native.
  EnvSetting noServer("PULSE_SERVER", nullptr);
  EnvSetting session("XDG_RUNTIME_DIR", runtime.c_str());

  EXPECT_FALSE(engine::SoundServerListed()) << "no socket yet";
  { std::ofstream(runtime / "pulse" / "native") << "not a socket"; }
  EXPECT_FALSE(engine::SoundServerListed()) << "a plain file where the socket goes";
  // The path must be free again, since bind fails where a file already exists.
  std::filesystem::remove(runtime / "pulse" / "native");

  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (runtime / "pulse" / "native").string();
  // Strictly less leaves room in the fixed array for the closing zero, which the + 1 in the copy
  // takes along.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Binding creates the socket file. The test never listens on it, so a socket at the path is
  // enough to be listed, without a server answering.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_TRUE(engine::SoundServerListed()) << "the session's server socket";
  close(fd);
  // Takes the socket file away, which close leaves behind, so the last check can succeed only
  // through the named server.
  std::filesystem::remove_all(runtime);

  // Destroyed before noServer, in reverse order of creation: this one puts back the unset state
  // and noServer then restores the value from before the test.
  EnvSetting named("PULSE_SERVER", "tcp:sound.example:4713");
  EXPECT_TRUE(engine::SoundServerListed()) << "a server named in the environment";
}

}  // namespace
#endif
