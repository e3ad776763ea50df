/*
 * Checks the synthesised effects and the streamed theme by measuring the 16-bit stereo samples
 * they produce. A table of clip names feeds a parameterised test that renders each clip at two
 * sample rates and bounds its length, loudness and ending; further tests cover unknown names, the
 * looping tick and the match between recipes and table. The music tests read the same theme in
 * different ways and compare the results sample by sample. Samples are interleaved left and right,
 * so buffers hold two values per frame, while the stream calls count in frames.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/MusicMixer.h"

namespace {

using engine::MusicStream;
using engine::PcmBuffer;
using engine::Synth;

// Every clip the game's scenes, screens and play settings ask for.
const std::vector<std::string> kGameClips = {
    "figure_rotate", "figure_landing", "toy_complete", "level_defeat", "figure_speeding", "win_effects",
    "bubble_pop_1",  "bubble_pop_2",   "bubble_pop_3", "button_click", "screen_win",      "screen_fail",
    "timer_tick",    "reborn",         "popup_open",   "fireworks",    "star_1",
    "star_2",        "star_3",         "music_theme"};

// The bounds are sample indices, not frames, and the upper one is clamped to the buffer. An empty
// range gives 0.
int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

// Largest change between neighbouring frames of one channel, over frames [from, to).
int LargestStep(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  // Starts at frame 1 at the earliest because each frame is compared with the one before it. The
  // upper bound is not clamped, so the caller must pass a buffer of at least that many frames.
  int step = 0;
  for (std::size_t f = std::max<std::size_t>(from, 1); f < to; ++f)
    for (std::size_t c = 0; c < 2; ++c)
      step = std::max(step, std::abs(static_cast<int>(s[f * 2 + c]) - static_cast<int>(s[(f - 1) * 2 + c])));
  return step;
}

struct ClipCase {
  std::string clip;
  int rate;
};

class GameClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(GameClip, RendersAudibleBoundedSoundOfItsLengthEndingInSilence) {
  const ClipCase& c = GetParam();
  // Stops here without a recipe, since Render would still return a sound for an unknown name.
  ASSERT_TRUE(Synth::HasRecipe(c.clip));
  engine::LogCapture log;
  PcmBuffer pcm = Synth(c.rate).Render(c.clip);

  EXPECT_EQ(pcm.sampleRate, c.rate);
  // The length is rounded to the nearest whole frame: half a second at 22050 Hz must give exactly
  // 11025 frames.
  EXPECT_EQ(static_cast<long long>(pcm.Frames()), std::llround(Synth::RecipeSeconds(c.clip) * c.rate));
  if (Synth::IsMusic(c.clip)) {
    EXPECT_GE(pcm.Seconds(), 8.0);
    EXPECT_LE(pcm.Seconds(), 16.0);
  } else {
    EXPECT_GE(pcm.Seconds(), 0.03);
    EXPECT_LE(pcm.Seconds(), 2.0);
    // Effects end in silence, so cutting them off or looping them does not click.
    EXPECT_LE(Peak(pcm.samples, pcm.samples.size() - 2), 64);
    // The first left sample must lie near zero too, or the effect would start with a jump. Music
    // is left out here; its start has its own check in the loop point test.
    EXPECT_LE(std::abs(pcm.samples[0]), 2000);
  }
  const int peak = Peak(pcm.samples);
  // In whole numbers the two limits are 3276 and 29490, both excluded. The second multiplies
  // before it divides, so the nine tenths are not lost to integer division.
  EXPECT_GT(peak, 32767 / 10) << "too quiet to hear";
  EXPECT_LT(peak, 32767 * 9 / 10) << "too loud: it would clip against the other sounds";
  EXPECT_FALSE(log.Contains("No sound recipe"));
  // A second, separate Synth must give identical samples, so a recipe may not depend on state left
  // over from an earlier render or on an unseeded random source.
  EXPECT_EQ(pcm.samples, Synth(c.rate).Render(c.clip).samples) << "not the same sound on every run";
}

std::vector<ClipCase> AllCases() {
  std::vector<ClipCase> out;
  // Twenty clips at two rates make 40 cases.
  for (const std::string& clip : kGameClips)
    for (int rate : {44100, 22050}) out.push_back({clip, rate});
  return out;
}

// The rate is part of the test name because names within a suite must be unique: star_1 gives
// star_1_44100 and star_1_22050.
INSTANTIATE_TEST_SUITE_P(AllGameClips, GameClip, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.clip + "_" + std::to_string(info.param.rate); });

TEST(Synth, EveryRecipeIsAGameClipAndEachSoundsDifferent) {
  std::vector<std::string> recipes = Synth::EffectNames();
  recipes.insert(recipes.end(), Synth::MusicNames().begin(), Synth::MusicNames().end());
  // Comparing sets ignores order and catches both a recipe nobody lists and a listed clip without
  // a recipe.
  EXPECT_EQ(std::set<std::string>(recipes.begin(), recipes.end()),
            std::set<std::string>(kGameClips.begin(), kGameClips.end()));
  Synth synth;
  std::vector<std::vector<std::int16_t>> seen;
  for (const std::string& clip : Synth::EffectNames()) {
    auto samples = synth.Render(clip).samples;
    // Each effect is compared with those rendered before it, so every pair is checked once. It
    // joins the list only afterwards, or it would match itself.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), samples), seen.end()) << clip << " sounds like another clip";
    seen.push_back(std::move(samples));
  }
}

TEST(Synth, UnknownClipGivesASoftBlipAndSaysSo) {
  engine::LogCapture log;
  PcmBuffer pcm = Synth().Render("no_such_clip");
  EXPECT_FALSE(Synth::HasRecipe("no_such_clip"));
  EXPECT_GT(pcm.Frames(), 0u);
  EXPECT_LE(pcm.Seconds(), 0.2);
  EXPECT_GT(Peak(pcm.samples), 1000);
  EXPECT_LT(Peak(pcm.samples), 32767 / 2);
  // Exactly one message for one Render. HasRecipe was asked before this count, so a message from
  // it would show up here as well.
  EXPECT_EQ(log.Count("No sound recipe for \"no_such_clip\""), 1);
}

TEST(Synth, CountdownTickLoopsAtOneSecondWithoutASeam) {
  PcmBuffer pcm = Synth().Render("timer_tick");
  EXPECT_EQ(pcm.Frames(), 44100u);
  const auto& s = pcm.samples;
  // When the clip repeats, its last frame is followed by its first. The last two samples are that
  // frame's left and right, so each channel is compared with itself.
  int seam = std::max(std::abs(s[0] - s[s.size() - 2]), std::abs(s[1] - s[s.size() - 1]));
  EXPECT_LE(seam, 2000);
}

// --- the streamed music -----------------------------------------------------------------------

std::vector<std::int16_t> Chunked(MusicStream& stream, std::size_t frames, const std::vector<std::size_t>& sizes) {
  // Reads the stream in pieces, going round the list of sizes and cutting the last piece to fit.
  // The list must not be empty, and zeros alone would never advance the loop.
  std::vector<std::int16_t> out(frames * 2);
  std::size_t done = 0;
  for (std::size_t i = 0; done < frames; ++i) {
    std::size_t n = std::min(sizes[i % sizes.size()], frames - done);
    stream.Render(out.data() + done * 2, n);
    done += n;
  }
  return out;
}

TEST(MusicStream, PiecesOfAnySizeJoinIntoTheSameMusic) {
  const int rate = 22050;
  MusicStream whole("music_theme", rate, true);
  const std::size_t frames = static_cast<std::size_t>(whole.LoopFrames()) + rate;  // Across the loop point
  std::vector<std::int16_t> expected(frames * 2);
  whole.RenderAt(0, expected.data(), frames);
  for (const std::vector<std::size_t>& sizes :
       {std::vector<std::size_t>{1024}, {1, 37, 512}, {4099, 333}, {frames}}) {
    MusicStream stream("music_theme", rate, true);
    EXPECT_EQ(Chunked(stream, frames, sizes), expected) << "pieces of " << sizes.front();
    // The position keeps counting past the loop point instead of wrapping, as more than one round
    // was read.
    EXPECT_EQ(stream.Position(), frames);
  }
}

// The looping theme kept once its round is made ahead goes on exactly as the
// one rendered all the time, whatever the pieces it is read and made in.
TEST(MusicStream, KeptThemeSoundsAsTheThemeRenderedAllTheTime) {
  const int rate = 8000;
  MusicStream live("music_theme", rate, true);
  // Goes two rounds beyond the end frame, so that there is music left to compare after the switch
  // to the kept round.
  const std::size_t frames = static_cast<std::size_t>(live.EndFrame() + 2 * live.LoopFrames()) + 777;
  const std::vector<std::int16_t> expected = Chunked(live, frames, {4096});
  struct Case {
    std::vector<std::size_t> reads;
    std::size_t ahead;  // made ahead after each read
  };
  const Case cases[] = {{{512}, 400}, {{1, 37, 5000}, 3000}, {{333}, 1 << 30}, {{frames}, 0}};
  for (const Case& c : cases) {
    engine::KeptThemeSource kept("music_theme", rate);
    std::vector<std::int16_t> out(frames * 2);
    bool keptBeforeTheEnd = false;
    for (std::size_t done = 0, i = 0; done < frames; ++i) {
      const std::size_t n = std::min(c.reads[i % c.reads.size()], frames - done);
      EXPECT_EQ(kept.Read(out.data() + done * 2, n), n);
      done += n;
      if (c.ahead) kept.Prepare(c.ahead);
      // Counts only if more than a whole round is still to be read, so the comparison below really
      // covers kept sound.
      keptBeforeTheEnd = keptBeforeTheEnd || (kept.Kept() && done + live.LoopFrames() < frames);
    }
    size_t differ = 0;
    // A difference of one step in a 16-bit sample is allowed. Counting gives one failure per case
    // rather than one per sample.
    for (size_t i = 0; i < out.size(); ++i) differ += std::abs(out[i] - expected[i]) > 1;
    EXPECT_EQ(differ, 0u) << "reads of " << c.reads.front() << ", made ahead " << c.ahead;
    EXPECT_EQ(keptBeforeTheEnd, c.ahead > 0) << "reads of " << c.reads.front() << ", made ahead " << c.ahead;
  }
}

TEST(MusicStream, LoopPointIsNoLouderAStepThanTheMusicAroundIt) {
  const int rate = 44100;
  MusicStream stream("music_theme", rate, true);
  const std::size_t loop = static_cast<std::size_t>(stream.LoopFrames());
  const std::size_t window = 4096;
  std::vector<std::int16_t> around(window * 2 * 2);
  stream.RenderAt(loop - window, around.data(), window * 2);
  // The buffer starts 4096 frames before the loop point, so the step into frame 4096 is the seam
  // itself. The next line takes the steps on both sides and leaves that one out.
  int atSeam = LargestStep(around, window, window + 1);
  int elsewhere = std::max(LargestStep(around, 1, window), LargestStep(around, window + 1, window * 2));
  EXPECT_LE(atSeam, elsewhere);
  // The very first pass starts from silence rather than mid-note.
  std::vector<std::int16_t> first(2 * 2);
  stream.RenderAt(0, first.data(), 2);
  EXPECT_LE(Peak(first), 64);
}

TEST(MusicStream, ThemeIsAudibleInEveryBarAndNeverClips) {
  const int rate = 22050;
  MusicStream stream("music_theme", rate, true);
  std::vector<std::int16_t> pass(static_cast<std::size_t>(stream.LoopFrames()) * 2);
  stream.Render(pass.data(), stream.LoopFrames());
  // A bar is taken as two seconds, 44100 frames at this rate. The loop below doubles it again to
  // index samples.
  const std::size_t bar = static_cast<std::size_t>(rate) * 2;
  for (std::size_t b = 0; b * bar < stream.LoopFrames(); ++b) {
    double energy = 0;
    for (std::size_t i = b * bar * 2; i < (b + 1) * bar * 2 && i < pass.size(); ++i) energy += double(pass[i]) * pass[i];
    double rms = std::sqrt(energy / static_cast<double>(bar * 2));
    EXPECT_GT(rms, 500.0) << "bar " << b << " is nearly silent";
  }
  EXPECT_LT(Peak(pass), 32767 * 9 / 10);
}

TEST(MusicStream, WithoutLoopItRingsOutThenFallsSilent) {
  const int rate = 22050;
  MusicStream stream("music_theme", rate, false);
  ASSERT_GT(stream.EndFrame(), stream.LoopFrames());
  std::vector<std::int16_t> buf(4096 * 2);
  stream.Seek(stream.EndFrame() - 1000);
  EXPECT_EQ(stream.Render(buf.data(), 4096), 1000u);
  EXPECT_TRUE(stream.Finished());
  // The buffer began as zeros, so this shows that nothing audible was written behind the 1000
  // frames reported. The offset is doubled because Peak counts samples.
  EXPECT_EQ(Peak(buf, 1000 * 2), 0);
  EXPECT_EQ(stream.Render(buf.data(), 16), 0u);
}

}  // namespace
