#pragma once
// Every sound of the game is made here from a recipe, so no sound file ships.
// Effects are rendered whole (they are short); the music theme is a schedule of
// notes that MusicStream renders piece by piece, so it is never held whole.
//
// Output is interleaved 16-bit stereo. Rendering is a pure function of the clip
// name and the sample rate: the same call gives the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kSynthSampleRate = 44100;

struct PcmBuffer {
  int sampleRate = kSynthSampleRate;
  std::vector<std::int16_t> samples;  // L, R, L, R, ...

  std::size_t Frames() const { return samples.size() / 2; }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

class Synth {
 public:
  explicit Synth(int sampleRate = kSynthSampleRate);

  int SampleRate() const { return sampleRate_; }

  static const std::vector<std::string>& EffectNames();  // Every effect with a recipe of its own
  static const std::vector<std::string>& MusicNames();   // Every music theme ("music_theme")
  static bool HasRecipe(std::string_view clip);          // An effect or a theme of that name
  static bool IsMusic(std::string_view clip);
  static double RecipeSeconds(std::string_view clip);    // Length of an effect (one loop of a theme); the blip's for unknown names

  // The effect, or one loop of a theme. An unknown name gives a soft generic
  // blip and writes one debug line saying so.
  PcmBuffer Render(std::string_view clip) const;

 private:
  int sampleRate_;
};

// The procedural music theme, rendered in pieces of any size. A looping stream
// joins its end to its start without a seam: notes still sounding at the loop
// point ring on into the next pass.
class MusicStream {
 public:
  MusicStream(std::string_view clip, int sampleRate, bool loop);  // Unknown names play "music_theme"
  ~MusicStream();
  MusicStream(MusicStream&&) noexcept;
  MusicStream& operator=(MusicStream&&) noexcept;

  // Writes `frames` stereo frames and moves on. Past the end of a stream that
  // does not loop it writes silence and returns the frames that were music.
  std::size_t Render(std::int16_t* out, std::size_t frames);
  void RenderAt(std::uint64_t frame, std::int16_t* out, std::size_t frames) const;  // Same, from any position, without moving

  bool Finished() const { return !loop_ && position_ >= EndFrame(); }
  std::uint64_t Position() const { return position_; }
  void Seek(std::uint64_t frame) { position_ = frame; }
  std::uint64_t LoopFrames() const { return loopFrames_; }    // One pass of the theme
  std::uint64_t EndFrame() const;                             // Where a stream that does not loop falls silent
  int SampleRate() const { return sampleRate_; }

  struct Note;

 private:
  int sampleRate_;
  bool loop_;
  std::uint64_t loopFrames_ = 0;
  std::uint64_t longestNote_ = 0;
  std::uint64_t position_ = 0;
  std::vector<Note> notes_;
  mutable std::vector<float> mix_;
};

}  // namespace engine
