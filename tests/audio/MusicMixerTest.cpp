/*
 * Feeds steady signals through the music mixer and reads the samples back to check fades, gliding
 * volumes, cross-fades, endings and clipping. Start hands the mixer a source with its volume,
 * fade-in and fade-out, and each Mix call then moves time on by the frames asked for. Nothing
 * depends on a real clock or device, so the results repeat exactly.
 */
#include "platform/audio/MusicMixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using engine::MusicMixer;

// 1000 frames a second keeps the arithmetic of fades readable: 10 ms = 10 frames.
constexpr int kRate = 1000;
// Two pieces at full volume add up to 20000, still below the 16-bit limit of 32767, so the fade
// tests never clip.
constexpr std::int16_t kLevel = 10000;

// A steady level, for `frames` frames or for ever.
class Steady final : public engine::IMusicSource {
 public:
  explicit Steady(std::size_t frames = SIZE_MAX) : left_(frames) {}
  // Samples are stereo pairs, hence the factor 2. A short source fills the rest with silence and
  // returns the smaller count, which tells the mixer that it has ended.
  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    std::size_t n = std::min(frames, left_);
    std::fill(out, out + n * 2, kLevel);
    std::fill(out + n * 2, out + frames * 2, std::int16_t{0});
    left_ -= n;
    return n;
  }

 private:
  std::size_t left_;
};

struct Fixture : ::testing::Test {
  MusicMixer mixer{kRate};

  // The left channel of the next `frames` frames.
  std::vector<int> Next(std::size_t frames) {
    // Zeroed because Mix adds to what the buffer already holds.
    std::vector<std::int16_t> buf(frames * 2, 0);
    mixer.Mix(buf.data(), frames);
    std::vector<int> left;
    for (std::size_t i = 0; i < frames; ++i) left.push_back(buf[i * 2]);
    return left;
  }
  // The largest jump between neighbouring samples; a big one would be heard as a click.
  static int LargestStep(const std::vector<int>& v) {
    int step = 0;
    for (std::size_t i = 1; i < v.size(); ++i) step = std::max(step, std::abs(v[i] - v[i - 1]));
    return step;
  }
};

using MusicMixerTest = Fixture;

TEST_F(MusicMixerTest, FadeInRisesSmoothlyToVolumeTimesGain) {
  mixer.SetGain(0.5f);
  Next(100);  // The gain glide settles
  mixer.Start(1, std::make_unique<Steady>(), 0.8f, 0.1f, 0);
  std::vector<int> rise = Next(100);
  // The target is 10000 * 0.8 * 0.5 = 4000, so the first sample must be under 200. An even rise
  // over 100 frames takes 40 a frame, and the limit below is 80.
  EXPECT_LT(rise.front(), kLevel * 0.4 * 0.05);
  EXPECT_TRUE(std::is_sorted(rise.begin(), rise.end()));
  EXPECT_LE(LargestStep(rise), kLevel * 0.4 / 50);
  EXPECT_NEAR(Next(1)[0], kLevel * 0.8 * 0.5, 2);
  EXPECT_NEAR(mixer.Level(1), 0.4f, 1e-3f);
}

TEST_F(MusicMixerTest, VolumeChangesGlideInsteadOfStepping) {
  mixer.Start(1, std::make_unique<Steady>(), 1.0f, 0, 0);
  Next(10);
  mixer.SetGain(0.0f);
  std::vector<int> fall = Next(40);
  EXPECT_GT(fall.front(), kLevel / 2);
  EXPECT_EQ(fall.back(), 0);
  // At most 666 a frame, so a fall from 10000 needs more than 15 frames.
  EXPECT_LE(LargestStep(fall), kLevel / 15);
  mixer.SetGain(1.0f);
  EXPECT_EQ(Next(40).back(), kLevel);
}

TEST_F(MusicMixerTest, ReplacementCrossFadesWithTheOldPiecesOwnFadeOut) {
  // The last argument is the fade-out: 0.05 s is 50 frames, or 200 a frame from full level. That
  // stays under the limit of 250 checked at the end, and the 60 frames mixed outlast it.
  mixer.Start(1, std::make_unique<Steady>(), 1.0f, 0, 0.05f);
  Next(10);
  mixer.Start(2, std::make_unique<Steady>(), 0.5f, 0, 0);
  EXPECT_EQ(mixer.CurrentId(), 2);
  EXPECT_TRUE(mixer.IsPlaying(1));
  std::vector<int> cross = Next(60);
  EXPECT_GT(cross.front(), kLevel / 2 + kLevel / 2);  // Both sound at first
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_EQ(cross.back(), kLevel / 2);
  EXPECT_LE(LargestStep(cross), kLevel / 40);
}

TEST_F(MusicMixerTest, StopWithoutFadeStillRampsDownBrieflyToAvoidAClick) {
  mixer.Start(1, std::make_unique<Steady>(), 1.0f, 0, 0);
  Next(5);
  mixer.Stop(1);
  // The id is cleared at once, although the sound still ramps down in the frames mixed below.
  EXPECT_EQ(mixer.CurrentId(), engine::kNoSound);
  std::vector<int> tail = Next(20);
  EXPECT_GT(tail.front(), kLevel / 2);
  EXPECT_EQ(tail[10], 0);
  EXPECT_FALSE(mixer.IsPlaying(1));
  mixer.Stop(42);  // Unknown ids do nothing
}

TEST_F(MusicMixerTest, PieceThatDoesNotLoopEndsByItself) {
  mixer.Start(7, std::make_unique<Steady>(30), 1.0f, 0, 0);
  std::vector<int> out = Next(50);
  // With 30 frames in the source, index 29 is the last one that sounds.
  EXPECT_EQ(out[29], kLevel);
  EXPECT_EQ(out[30], 0);
  EXPECT_FALSE(mixer.IsPlaying(7));
  EXPECT_EQ(mixer.CurrentId(), engine::kNoSound);
  EXPECT_EQ(mixer.FramesMixed(), 50u);
}

TEST_F(MusicMixerTest, AddsOntoTheEffectsAndSaturatesInsteadOfWrapping) {
  mixer.Start(1, std::make_unique<Steady>(), 1.0f, 0, 0);
  std::vector<std::int16_t> buf = {30000, -30000, 100, 100};
  mixer.Mix(buf.data(), 2);
  // 30000 + 10000 is 40000, which is held at 32767. Wrapped to 16 bits it would be -25536, a loud
  // crack.
  EXPECT_EQ(buf[0], 32767);
  EXPECT_EQ(buf[1], -20000);
  EXPECT_EQ(buf[2], 100 + kLevel);
}

TEST(PcmSource, LoopsTheCachedEffectOrPlaysItOnce) {
  auto pcm = std::make_shared<engine::PcmBuffer>();
  pcm->samples = {1, 1, 2, 2, 3, 3};
  for (bool loop : {true, false}) {
    engine::PcmSource source(pcm, loop);
    std::vector<std::int16_t> out(8 * 2);
    // Three stereo frames are asked for eight: looping goes round to fill them all, while a single
    // play reports 3.
    EXPECT_EQ(source.Read(out.data(), 8), loop ? 8u : 3u);
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < 8; ++i) left.push_back(out[i * 2]);
    EXPECT_EQ(left, loop ? std::vector<std::int16_t>({1, 2, 3, 1, 2, 3, 1, 2}) : std::vector<std::int16_t>({1, 2, 3, 0, 0, 0, 0, 0}));
  }
}

}  // namespace
