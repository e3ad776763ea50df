/*
 * Checks the Services registry that the game reaches its audio, ads, notifications and other
 * platform services through. With nothing installed it hands out built-ins that work without a
 * device. A platform or a test can put its own service in place, and ScopedFakeServices swaps in a
 * full set for the length of a scope. Such scopes nest, so they must end in the reverse of the
 * order they began in.
 */
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include "doubles/ScopedFakeServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/services/NullServices.h"

namespace {

using engine::Services;

TEST(Services, BuiltInsLetAHeadlessGameRun) {
  engine::IAudioService& audio = Services::Audio();
  int a = audio.Play({"click"});
  int b = audio.PlayLoop({"timer"});
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(audio.Play({}), engine::kNoSound);
  audio.Stop(b);
  audio.Update(1.0f / 60.0f);

  // No advertising headless: loads fail, so the game's failure paths run.
  auto ad = Services::Ads().CreateRewarded("unit");
  int failures = 0;
  // The connection is kept in a variable so that the handler is still in place when Load runs. The
  // failure is reported before Load returns, as nothing is drained before the count is read.
  auto connection = ad->OnFailedToLoad.Connect([&](const engine::AdError&) { ++failures; });
  ad->Load({});
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_FALSE(ad->Show());

  bool initialised = false;
  Services::Ads().Initialize([&] { initialised = true; });
  EXPECT_TRUE(initialised);

  engine::NotificationChannel channel{"lanternfoxplay", "Default Channel", "Generic Notifications",
                                      engine::NotificationImportance::High, true};
  Services::Notifications().RegisterChannel(channel);
  EXPECT_GT(Services::Notifications().Schedule({}, "lanternfoxplay"), 0);
  // Scheduling on a channel that was not registered first gives -1 instead of a positive id.
  EXPECT_EQ(Services::Notifications().Schedule({}, "never registered"), -1);
}

TEST(Services, ScopedFakesAreInstalledAndThePreviousServicesComeBackInReverseOrder) {
  // Taken before anything is installed, so these addresses are the built-ins to compare with at
  // the end.
  engine::IAudioService* builtInAudio = &Services::Audio();
  engine::IAdsSdk* builtInAds = &Services::Ads();

  engine::NullAudioService platformAudio;  // Stands for what a platform installs at start-up.
  Services::SetAudio(&platformAudio);
  {
    engine::ScopedFakeServices outer;
    EXPECT_EQ(&Services::Audio(), &outer.Audio());
    EXPECT_EQ(&Services::Haptics(), &outer.Haptics());
    EXPECT_EQ(&Services::Toast(), &outer.Toast());
    EXPECT_EQ(&Services::Ads(), &outer.Ads());
    EXPECT_EQ(&Services::Analytics(), &outer.Analytics());
    EXPECT_EQ(&Services::AppEvents(), &outer.AppEvents());
    EXPECT_EQ(&Services::Notifications(), &outer.Notifications());
    EXPECT_EQ(&Services::UrlOpener(), &outer.UrlOpener());
    {
      engine::ScopedFakeServices inner;
      EXPECT_EQ(&Services::Audio(), &inner.Audio());
      Services::Toast().Show("inner");
      EXPECT_EQ(inner.Toast().Texts(), (std::vector<std::string>{"inner"}));
    }
    EXPECT_EQ(&Services::Audio(), &outer.Audio());
    EXPECT_EQ(&Services::Ads(), &outer.Ads());
    EXPECT_TRUE(outer.Toast().Texts().empty());
  }
  // The outer scope gives back what it found at its start, which is the platform's audio and not
  // the built-in.
  EXPECT_EQ(&Services::Audio(), &platformAudio);
  EXPECT_EQ(&Services::Ads(), builtInAds);

  // Null brings the built-in back. It is also needed because `platformAudio` dies with this test
  // and must not stay installed.
  Services::SetAudio(nullptr);
  EXPECT_EQ(&Services::Audio(), builtInAudio);
}

TEST(Services, ReportsLeftInTheQueueByOneTestNeverReachTheNext) {
  bool ran = false;
  {
    engine::ScopedFakeServices fakes;
    // Nothing drains the queue inside this scope, so the report is still waiting when the fakes
    // go. It must be gone once the next set stands, or Drain would run it.
    engine::MainThreadQueue::Post([&] { ran = true; });
  }
  engine::ScopedFakeServices next;
  engine::MainThreadQueue::Drain();
  EXPECT_FALSE(ran);
}

}  // namespace
