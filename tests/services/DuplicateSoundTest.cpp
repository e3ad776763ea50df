// The ignore-duplicate-sounds rule, checked on every built-in audio service so
// that they cannot drift apart.
#include <gtest/gtest.h>

#include "doubles/FakeAudioService.h"
#include "platform/services/NullServices.h"

namespace {

using engine::AudioClip;
using engine::kNoSound;

// Each test below is built and run once for every service in the list under it. The service is a
// plain member and gtest makes a new fixture per test, so the switch and the sounds of one test
// never carry over into another.
template <class Service>
class DuplicateSoundTest : public ::testing::Test {
 protected:
  Service audio;
};

using AudioServices = ::testing::Types<engine::NullAudioService, engine::FakeAudioService>;
TYPED_TEST_SUITE(DuplicateSoundTest, AudioServices);

TYPED_TEST(DuplicateSoundTest, IsOffAtStartSoEveryPlayStartsASound) {
  EXPECT_FALSE(this->audio.IgnoreDuplicateSounds());
  int a = this->audio.Play({"pop"});
  int b = this->audio.Play({"pop"});
  EXPECT_NE(a, b);
}

TYPED_TEST(DuplicateSoundTest, WhenOnTheSameClipInTheSameFrameGivesTheFirstSoundsId) {
  this->audio.SetIgnoreDuplicateSounds(true);
  int first = this->audio.Play({"pop"});
  EXPECT_EQ(this->audio.Play({"pop"}), first);
  EXPECT_EQ(this->audio.Play({"pop"}), first);

  int other = this->audio.Play({"rotate"});
  EXPECT_NE(other, first);

  // Update ends the frame for the service. Without it the next Play would still fall in the same
  // frame and give back `first`.
  this->audio.Update(1.0f / 60.0f);
  int nextFrame = this->audio.Play({"pop"});
  EXPECT_NE(nextFrame, first);
  // A refused play would differ from `first` too, so the id must also be a real one.
  EXPECT_NE(nextFrame, kNoSound);
}

TYPED_TEST(DuplicateSoundTest, OneShotsAndLoopsOfOneClipAreNotDuplicatesOfEachOther) {
  this->audio.SetIgnoreDuplicateSounds(true);
  int once = this->audio.Play({"tick"});
  int loop = this->audio.PlayLoop({"tick"});
  EXPECT_NE(once, loop);
  // Loops are filtered among themselves: the second loop of the clip gives the first loop's id,
  // not the one-shot's.
  EXPECT_EQ(this->audio.PlayLoop({"tick"}), loop);
}

TYPED_TEST(DuplicateSoundTest, SoundsStartedBeforeTheSwitchWentOnCountAndAStoppedOneDoesNot) {
  int early = this->audio.Play({"pop"});
  this->audio.SetIgnoreDuplicateSounds(true);
  // The first play ran with the switch off, so a service has to remember its plays even then.
  EXPECT_EQ(this->audio.Play({"pop"}), early);

  // No Update comes between, so only the stop can explain the new id.
  this->audio.Stop(early);
  int again = this->audio.Play({"pop"});
  EXPECT_NE(again, early);
  EXPECT_NE(again, kNoSound);
}

TYPED_TEST(DuplicateSoundTest, MusicAndEmptyClipsAreNeverFiltered) {
  this->audio.SetIgnoreDuplicateSounds(true);
  int m1 = this->audio.PlayMusic({"theme"}, {});
  int m2 = this->audio.PlayMusic({"theme"}, {});
  EXPECT_NE(m1, m2);
  EXPECT_EQ(this->audio.Play({}), kNoSound);
  EXPECT_EQ(this->audio.Play({}), kNoSound);
}

}  // namespace
