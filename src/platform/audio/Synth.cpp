/*
 * Computes sound effects and a looping theme as 16-bit stereo samples. An effect is a recipe of
 * tones, noises and plucks, summed into a float buffer, scaled to the recipe's peak, faded at its
 * end and converted by ToPcm. The theme is a list of notes built once per stream; RenderAt works
 * out any stretch of it from absolute frame numbers, and Render adds a moving position. Effects
 * are rendered whole and may use noise with running state, while the theme is rendered in pieces
 * and relies on sounds that can be entered at any frame.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <tuple>

#include "platform/Log.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Phases are in cycles; a table with linear steps is far below 16-bit noise.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    // The loop runs to kSize inclusive: the extra entry closes the cycle, so reading entry i + 1
    // stays in bounds for the last i.
    for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  float operator()(double phase) const {
    // A cast instead of floor(): without SSE4.1 floor() is a library call, and
    // this runs for every partial of every sample.
    double whole = static_cast<double>(static_cast<std::int64_t>(phase));
    // The cast rounds towards zero, which is wrong for negative phases: -0.25 gives 0, is
    // corrected to -1, and leaves the fraction 0.75.
    if (whole > phase) whole -= 1.0;
    double x = (phase - whole) * kSize;
    auto i = static_cast<std::size_t>(x);
    // A tiny negative phase can round to a fraction of exactly 1, making i 4096. Pulling it back
    // to 4095 leaves frac at 1, which reads the closing entry.
    if (i >= static_cast<std::size_t>(kSize)) i = kSize - 1;
    float frac = static_cast<float>(x - static_cast<double>(i));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }

 private:
  std::array<float, kSize + 1> table_{};
};

// Built on the first call and shared afterwards; the language makes that first construction happen
// once even with several threads.
const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// Equal-tempered pitch in Hz: note 69 is 440, and twelve notes up doubles it, so 81 is 880.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Deterministic white noise in [-1, 1).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to just
    // under 2, and subtracting 1 centres it.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  std::uint32_t state_;
};

// Stateless noise, so a piece of music renders the same whatever the piece size.
float HashNoise(std::uint32_t x) {
  // The shifts and multiplications spread each input bit widely, so the consecutive numbers the
  // shaker passes in come out unrelated.
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
}

struct Partial {
  float ratio = 1;
  float amp = 1;
  float decay = 0;  // Own fall time constant; 0 follows the tone's
};

// Attack, exponential fall while held, then a straight release to exact
// silence, so nothing ends on a click.
struct Envelope {
  double attack = 0.003;
  double gate = 0.05;
  double release = 0.05;

  double Length() const { return gate + release; }
  // The attack lies inside the gate, so it adds nothing to Length. With gate 0.03 and release 0.03
  // the level at 0.045 s is half, and it reaches zero at 0.06 s. AddTone has the same shape
  // written out in its loop, so a change here belongs there too.
  double At(double t) const {
    double a = attack > 0 && t < attack ? t / attack : 1.0;
    double r = t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) / release);
    return a * r;
  }
};

struct Tone {
  double start = 0;  // Seconds into the clip
  Envelope env;
  double decay = 0;  // Fall time constant; 0 holds the level
  double freq = 440;
  double glideFrom = 0;  // Slides exponentially from here to `freq`; 0: no slide
  double glideTime = 0.03;
  double vibratoRate = 0;
  double vibratoDepth = 0;  // Fraction of the frequency
  std::array<Partial, 4> partials{Partial{}};
  int partialCount = 1;
  float gain = 1;
  float pan = 0;

  // Replaces the present partials instead of adding to them. Entries past the fourth are dropped,
  // which matches the four-element arrays AddTone keeps per partial.
  Tone& With(std::initializer_list<Partial> list) {
    partialCount = 0;
    for (const Partial& p : list)
      if (partialCount < 4) partials[static_cast<std::size_t>(partialCount++)] = p;
    return *this;
  }
};

// Rounds to the nearest frame. Starts and lengths both pass through here, so equal times give
// equal frames wherever they are used.
std::int64_t FramesOf(double seconds, int rate) { return static_cast<std::int64_t>(std::llround(seconds * rate)); }

void Pan(float pan, float& left, float& right) {
  left = std::min(1.0f, 1.0f - pan);
  right = std::min(1.0f, 1.0f + pan);
}

// Adds the part of `tone` that falls in [from, from + count) of a timeline on
// which the tone begins at frame `origin`. `out` is interleaved stereo.
void AddTone(const Tone& tone, int rate, std::int64_t origin, std::int64_t from, std::size_t count, float* out) {
  const std::int64_t length = FramesOf(tone.env.Length(), rate);
  // Cuts the tone to the requested window; no overlap means nothing to add. The tone's own start
  // field is not read, because the caller has already turned it into `origin`.
  const std::int64_t a = std::max(from, origin);
  const std::int64_t b = std::min(from + static_cast<std::int64_t>(count), origin + length);
  if (a >= b) return;
  float gl, gr;
  Pan(tone.pan, gl, gr);
  gl *= tone.gain;
  gr *= tone.gain;
  const SineTable& sine = Sine();
  // Exponentials and the vibrato's cosine step by recurrence from the first
  // sample, exact at every piece's start, so pieces of music still join.
  const double t0 = static_cast<double>(a - origin) / rate;
  std::array<double, 4> level{}, fall{};
  // Overtones above what the rate can carry would fold back as harsh tones.
  const double highest = std::max(tone.freq, tone.glideFrom) * (1.0 + tone.vibratoDepth);
  for (int k = 0; k < tone.partialCount; ++k) {
    const Partial& p = tone.partials[static_cast<std::size_t>(k)];
    double tau = p.decay > 0 ? p.decay : tone.decay;
    // Judged once for the whole tone at its highest pitch, so a partial does not switch on or off
    // during a slide. At 8000 Hz the limit is 3600: a bell at 1047 Hz keeps its 2.76 partial
    // (about 2890 Hz) and loses the 5.4 one.
    const bool carried = highest * p.ratio < 0.45 * rate;
    level[static_cast<std::size_t>(k)] = !carried ? 0.0 : tau > 0 ? std::exp(-t0 / tau) : 1.0;
    fall[static_cast<std::size_t>(k)] = tau > 0 ? std::exp(-1.0 / (tau * rate)) : 1.0;
  }
  const bool glides = tone.glideFrom > 0 && tone.glideTime > 0;
  // The share of the slide still to go: 1 at the tone's start, about 0.37 after one glideTime.
  // Multiplying by glideFall each sample keeps it in step with t.
  double glide = glides ? std::exp(-t0 / tone.glideTime) : 0.0;
  const double glideFall = glides ? std::exp(-1.0 / (tone.glideTime * rate)) : 0.0;
  const bool vibrato = tone.vibratoRate > 0 && tone.vibratoDepth > 0;
  const double turn = kTwoPi * tone.vibratoRate;
  double vc = vibrato ? std::cos(turn * t0) : 1.0, vs = vibrato ? std::sin(turn * t0) : 0.0;
  const double stepC = std::cos(turn / rate), stepS = std::sin(turn / rate);
  // Reciprocals, not divisions, in the per-sample loop.
  const double invRate = 1.0 / rate;
  const double attack = tone.env.attack, gate = tone.env.gate;
  const double invAttack = attack > 0 ? 1.0 / attack : 0.0;
  // With no release the slope becomes extremely steep, which ends the tone at the gate without
  // dividing by zero.
  const double invRelease = tone.env.release > 0 ? 1.0 / tone.env.release : 1e9;
  for (std::int64_t n = a; n < b; ++n) {
    double t = static_cast<double>(n - origin) * invRate;
    double env = (t < attack ? t * invAttack : 1.0) * (t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) * invRelease));
    double phase = tone.freq * t;
    // Phase is the running sum of frequency, so a slide adds the integral of its decaying offset.
    // Multiplying the momentary frequency by t would bend the pitch wrongly. Going from 660 to 990
    // Hz with a time of 0.015, the correction settles at -4.95 cycles.
    if (glides) phase += (tone.glideFrom - tone.freq) * tone.glideTime * (1.0 - glide);
    // The same integral for the vibrato: a sine swing in frequency becomes 1 - cosine in phase,
    // which starts at zero and causes no jump.
    if (vibrato) phase += tone.freq * tone.vibratoDepth * (1.0 - vc) / turn;
    float s = 0;
    for (int k = 0; k < tone.partialCount; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const Partial& p = tone.partials[i];
      // Partials multiply one shared phase, so slides and vibrato move them together and the
      // timbre keeps its shape.
      s += p.amp * static_cast<float>(level[i]) * sine(phase * p.ratio);
      level[i] *= fall[i];
    }
    glide *= glideFall;
    if (vibrato) {
      // Turns the cosine and sine pair by one sample's angle. The new cosine waits in c because
      // the sine on the next line still needs the old one.
      double c = vc * stepC - vs * stepS;
      vs = vs * stepC + vc * stepS;
      vc = c;
    }
    s *= static_cast<float>(env);
    std::size_t o = static_cast<std::size_t>(n - from) * 2;
    out[o] += s * gl;
    out[o + 1] += s * gr;
  }
}

// Filtered noise: thumps, whooshes, clicks and crackles.
struct Noise {
  double start = 0;
  Envelope env;
  double decay = 0;
  double lowFrom = 0;  // Low-pass corner sliding from lowFrom to lowTo (Hz); 0: open
  double lowTo = 0;
  double high = 0;     // High-pass corner (Hz); 0: none
  float gain = 1;
  float pan = 0;
  std::uint32_t seed = 1;
};

void AddNoise(const Noise& noise, int rate, std::vector<float>& out) {
  const std::int64_t origin = FramesOf(noise.start, rate);
  const std::int64_t length = FramesOf(noise.env.Length(), rate);
  const std::int64_t total = static_cast<std::int64_t>(out.size() / 2);
  Rng rng(noise.seed);
  float gl, gr;
  Pan(noise.pan, gl, gr);
  double low = 0, highState = 0;
  // Without a target the corner stays where it began, as the slide ratio then comes out as 1.
  const double lowTo = noise.lowTo > 0 ? noise.lowTo : noise.lowFrom;
  const double highA = noise.high > 0 ? 1.0 - std::exp(-kTwoPi * noise.high / rate) : 0.0;
  // The corner slides by a constant ratio a sample; its filter coefficient is
  // refreshed every few samples, far faster than the ear follows.
  double corner = noise.lowFrom;
  // The per-sample ratio is the length-th root of the whole change, so the corner moves evenly in
  // pitch: from 500 to 4500 Hz it passes 1500 halfway.
  const double slide = noise.lowFrom > 0 && length > 0 ? std::pow(lowTo / noise.lowFrom, 1.0 / static_cast<double>(length)) : 1.0;
  double lowA = 0;
  double level = 1.0;
  const double fall = noise.decay > 0 ? std::exp(-1.0 / (noise.decay * rate)) : 1.0;
  for (std::int64_t i = 0; i < length && origin + i < total; ++i) {
    double t = static_cast<double>(i) / rate;
    double x = rng.Next();
    if (noise.lowFrom > 0) {
      // The first sample has i at 0, so the coefficient is set before its first use. The cap keeps
      // the corner below half the sample rate.
      if (i % 16 == 0) lowA = 1.0 - std::exp(-kTwoPi * std::min(corner, rate * 0.45) / rate);
      corner *= slide;
      low += lowA * (x - low);
      x = low;
    }
    if (highA > 0) {
      // This one-pole filter follows the slow part of the signal; subtracting it leaves the highs.
      highState += highA * (x - highState);
      x -= highState;
    }
    float s = static_cast<float>(x * level * noise.env.At(t)) * noise.gain;
    level *= fall;
    // Frames before the clip begins still advance the generator, the filters and the decay, so the
    // part that is heard matches the same stretch of the uncut noise.
    if (origin + i < 0) continue;
    std::size_t k = static_cast<std::size_t>(origin + i) * 2;
    out[k] += s * gl;
    out[k + 1] += s * gr;
  }
}

// A plucked string (Karplus-Strong): the toy xylophone and music-box notes.
struct Pluck {
  double start = 0;
  double freq = 523.25;
  double length = 0.4;
  double release = 0.04;
  float damping = 0.996f;
  float brightness = 0.6f;  // 1: raw noise burst, lower: softer attack
  float gain = 1;
  float pan = 0;
  std::uint32_t seed = 7;
};

void AddPluck(const Pluck& pluck, int rate, std::vector<float>& out) {
  const std::int64_t origin = FramesOf(pluck.start, rate);
  const std::int64_t length = FramesOf(pluck.length, rate);
  const std::int64_t total = static_cast<std::int64_t>(out.size() / 2);
  // The delay line holds about one cycle, so pitch is rounded to whole frames: 48000 / 523.25 is
  // 91.7 and becomes 92. The minimum of 2 gives the averaging below two different entries.
  const auto period = static_cast<std::size_t>(std::max<long long>(2, std::llround(rate / pluck.freq)));
  std::vector<float> line(period);
  Rng rng(pluck.seed);
  float smooth = 0;
  // Fills the line with noise through a simple low-pass. This burst is the string's only energy;
  // nothing is added to the line later.
  for (float& v : line) {
    smooth += pluck.brightness * (rng.Next() - smooth);
    v = smooth;
  }
  float gl, gr;
  Pan(pluck.pan, gl, gr);
  // The gate stops one release before the end, so the string reaches silence exactly at its
  // length.
  Envelope env{0.001, pluck.length - pluck.release, pluck.release};
  std::size_t at = 0;
  for (std::int64_t i = 0; i < length && origin + i < total; ++i) {
    std::size_t next = at + 1 == period ? 0 : at + 1;
    float v = line[at];
    // Each trip round the line averages neighbours and loses a little level, so high overtones die
    // sooner than the fundamental, as on a real string. The old value was copied to v first, since
    // this line overwrites it.
    line[at] = pluck.damping * 0.5f * (line[at] + line[next]);
    at = next;
    float s = v * static_cast<float>(env.At(static_cast<double>(i) / rate)) * pluck.gain;
    std::size_t k = static_cast<std::size_t>(origin + i) * 2;
    out[k] += s * gl;
    out[k + 1] += s * gr;
  }
}

// Sounds that run past `seconds` are cut there. Gains only matter relative to each other, because
// Synth::Render scales the finished sum until its loudest sample equals `peak`.
struct Recipe {
  double seconds = 0.1;
  float peak = 0.5f;  // Loudest sample, as a fraction of full scale
  std::vector<Tone> tones;
  std::vector<Noise> noises;
  std::vector<Pluck> plucks;
};

// --- the voices the recipes share ----------------------------------------------------

Tone Blip(double start, double freq, double gate, double decay, float gain = 1) {
  Tone t;
  t.start = start;
  t.freq = freq;
  t.env = {0.002, gate, 0.03};
  t.decay = decay;
  t.gain = gain;
  return t;
}

// Glockenspiel: inharmonic overtones that die fast leave a clear bell.
Tone Bell(double start, double freq, double decay, float gain = 1, float pan = 0) {
  Tone t;
  t.start = start;
  t.freq = freq;
  // The release begins after three decay times, when about 5% of the fundamental is left, so the
  // final ramp is barely heard.
  t.env = {0.002, decay * 3.0, 0.08};
  t.decay = decay;
  t.With({{1, 1, 0}, {2.76f, 0.35f, static_cast<float>(decay * 0.25)}, {5.4f, 0.12f, static_cast<float>(decay * 0.12)}});
  t.gain = gain;
  t.pan = pan;
  return t;
}

// A soft triangle-like tone for the gentle, sadder sounds.
Tone Soft(double start, double freq, double gate, double release, float gain = 1) {
  Tone t;
  t.start = start;
  t.freq = freq;
  t.env = {0.015, gate, release};
  t.decay = 0;
  // Odd overtones at about 1/9 and 1/25 are those of a triangle wave. Neither they nor the tone
  // have a decay, so the level holds until the envelope's release.
  t.With({{1, 1, 0}, {3, 0.11f, 0}, {5, 0.04f, 0}});
  t.gain = gain;
  return t;
}

Noise Burst(double start, double length, double decay, double low, double high, float gain, std::uint32_t seed) {
  Noise n;
  n.start = start;
  // The 4 ms release is taken out of the length. A burst asked to last 4 ms or less has no gate
  // and consists of the release alone.
  n.env = {0.001, std::max(0.0, length - 0.004), 0.004};
  n.decay = decay;
  n.lowFrom = low;
  n.lowTo = low;
  n.high = high;
  n.gain = gain;
  n.seed = seed;
  return n;
}

Recipe BubblePop(double freq, std::uint32_t seed) {
  // The pitch of a real bubble rises as it bursts.
  Recipe r;
  r.seconds = 0.11;
  r.peak = 0.5f;
  Tone t = Blip(0, freq, 0.04, 0.025);
  t.env.attack = 0.001;
  // The slide starts at 55% of the final pitch: for 560 Hz that is 308, rising to about 467 after
  // 12 ms.
  t.glideFrom = freq * 0.55;
  t.glideTime = 0.012;
  t.With({{1, 1, 0}, {2, 0.12f, 0.01f}});
  r.tones.push_back(t);
  r.noises.push_back(Burst(0, 0.008, 0.003, 3000, 200, 0.25f, seed));
  return r;
}

// The pitch jumps up by a fifth, from 660 to 990 Hz. The tone is over after 0.06 s, leaving the
// rest of the clip silent.
Recipe FigureRotate() {
  Recipe r;
  r.seconds = 0.09;
  r.peak = 0.42f;
  Tone t = Blip(0, 990, 0.03, 0.035);
  t.glideFrom = 660;
  t.glideTime = 0.015;
  t.With({{1, 1, 0}, {3, 0.11f, 0.015f}});
  r.tones.push_back(t);
  return r;
}

// A pitch falling from 190 towards 90 Hz gives the thud, and the short noise kept below 900 Hz
// gives the contact.
Recipe FigureLanding() {
  Recipe r;
  r.seconds = 0.16;
  r.peak = 0.55f;
  Tone t = Blip(0, 90, 0.06, 0.05);
  t.glideFrom = 190;
  t.glideTime = 0.03;
  t.With({{1, 1, 0}, {2, 0.3f, 0.025f}});
  r.tones.push_back(t);
  r.noises.push_back(Burst(0, 0.05, 0.015, 900, 0, 0.45f, 11));
  return r;
}

Recipe ToyComplete() {
  Recipe r;
  r.seconds = 0.8;
  r.peak = 0.6f;
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Pluck p;
    p.start = 0.085 * i;
    p.freq = Midi(notes[i]);
    // Later notes are shorter, so the four end together with the clip. The fourth starts at 0.255
    // s, the same moment as the two bells below.
    p.length = 0.8 - p.start;
    p.seed = 21u + static_cast<std::uint32_t>(i);
    p.pan = -0.3f + 0.2f * static_cast<float>(i);
    r.plucks.push_back(p);
  }
  r.tones.push_back(Bell(0.255, Midi(84), 0.18, 0.35f));
  r.tones.push_back(Bell(0.255, Midi(91), 0.12, 0.2f));
  return r;
}

Recipe LevelDefeat() {
  // Three falling notes, the last sagging: disappointed, never harsh.
  Recipe r;
  r.seconds = 0.95;
  r.peak = 0.45f;
  r.tones.push_back(Soft(0.0, Midi(67), 0.16, 0.06));
  r.tones.push_back(Soft(0.22, Midi(64), 0.16, 0.06));
  Tone last = Soft(0.44, Midi(59), 0.3, 0.2);
  // Slides down one semitone, from note 60 to 59. The tone ends at 0.44 + 0.3 + 0.2 = 0.94 s, just
  // inside the clip.
  last.glideFrom = Midi(60);
  last.glideTime = 0.25;
  last.vibratoRate = 5.5;
  last.vibratoDepth = 0.01;
  r.tones.push_back(last);
  return r;
}

Recipe FigureSpeeding() {
  Recipe r;
  r.seconds = 0.32;
  r.peak = 0.45f;
  Noise whoosh;
  whoosh.env = {0.03, 0.2, 0.09};
  // The noise brightens as its corner climbs, while the tone below drops from 950 towards 320 Hz.
  whoosh.lowFrom = 500;
  whoosh.lowTo = 4500;
  whoosh.high = 250;
  whoosh.gain = 1.0f;
  whoosh.seed = 31;
  r.noises.push_back(whoosh);
  Tone zip = Blip(0, 320, 0.12, 0.08, 0.35f);
  zip.glideFrom = 950;
  zip.glideTime = 0.08;
  r.tones.push_back(zip);
  return r;
}

Recipe WinEffects() {
  Recipe r;
  r.seconds = 1.3;
  r.peak = 0.55f;
  const double scale[] = {84, 86, 88, 91, 93, 96};
  // The fixed seed makes the scatter the same at each render. The draws share one sequence, so
  // adding or removing one changes the bells after it.
  Rng rng(41);
  for (int i = 0; i < 11; ++i) {
    double start = 0.09 * i + rng.Range(0.0f, 0.04f);
    // The upper limit of 5.99 keeps the index at 5 or less, the last entry of the scale.
    auto pick = static_cast<std::size_t>(rng.Range(0.0f, 5.99f));
    // A bell with decay 0.09 lasts 0.27 + 0.08 = 0.35 s. The latest possible start is about 0.94
    // s, so even that one finishes within the 1.3 s.
    r.tones.push_back(Bell(start, Midi(scale[pick]), 0.09, rng.Range(0.5f, 0.9f), rng.Range(-0.6f, 0.6f)));
  }
  Noise shimmer;
  shimmer.env = {0.05, 0.8, 0.4};
  shimmer.decay = 0.5;
  shimmer.high = 6000;
  shimmer.gain = 0.12f;
  shimmer.seed = 43;
  r.noises.push_back(shimmer);
  return r;
}

Recipe ButtonClick() {
  Recipe r;
  r.seconds = 0.06;
  r.peak = 0.4f;
  Tone t = Blip(0, 1000, 0.012, 0.012);
  t.glideFrom = 1300;
  t.glideTime = 0.006;
  t.env.release = 0.02;
  t.With({{1, 1, 0}, {2, 0.2f, 0.006f}});
  r.tones.push_back(t);
  r.noises.push_back(Burst(0, 0.005, 0.002, 0, 2000, 0.3f, 51));
  return r;
}

Recipe ScreenWin() {
  // C - E - G, then a ringing C chord with a sparkle on top.
  Recipe r;
  r.seconds = 1.3;
  r.peak = 0.6f;
  const double run[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    Pluck p;
    p.start = 0.12 * i;
    p.freq = Midi(run[i]);
    p.length = 0.45;
    p.seed = 61u + static_cast<std::uint32_t>(i);
    r.plucks.push_back(p);
  }
  for (double note : {84.0, 88.0, 91.0}) {
    Tone t = Bell(0.38, Midi(note), 0.3, note == 84.0 ? 0.7f : 0.4f);
    // The bell's own gate of 0.9 s would carry the chord to 1.36 s, past the clip. With these
    // values it ends at 1.28 s.
    t.env.gate = 0.6;
    t.env.release = 0.3;
    r.tones.push_back(t);
  }
  r.tones.push_back(Bell(0.62, Midi(96), 0.1, 0.3f, 0.4f));
  r.tones.push_back(Bell(0.70, Midi(100), 0.1, 0.25f, -0.4f));
  return r;
}

// One bright chime per star of the win screen, each a step higher.
Recipe StarFill(int star) {
  Recipe r;
  r.seconds = 0.55;
  r.peak = 0.5f;
  const double notes[] = {79, 83, 86};
  // Star counts from 0; values outside 0 to 2 take the nearest root. The second bell sounds an
  // octave above it.
  const double root = notes[std::clamp(star, 0, 2)];
  r.tones.push_back(Bell(0, Midi(root), 0.18, 0.8f));
  r.tones.push_back(Bell(0.05, Midi(root + 12), 0.1, 0.35f, star == 1 ? 0.0f : (star == 0 ? -0.3f : 0.3f)));
  r.noises.push_back(Burst(0, 0.03, 0.02, 5000, 12000, 0.12f, 91u + static_cast<std::uint32_t>(star)));
  return r;
}

Recipe ScreenFail() {
  Recipe r;
  r.seconds = 0.85;
  r.peak = 0.45f;
  r.tones.push_back(Soft(0.0, Midi(64), 0.22, 0.06));
  Tone down = Soft(0.3, Midi(59), 0.3, 0.22);
  down.glideFrom = Midi(60);
  down.glideTime = 0.2;
  down.vibratoRate = 5;
  down.vibratoDepth = 0.012;
  r.tones.push_back(down);
  return r;
}

Recipe TimerTick() {
  // One second long, so the looping countdown keeps the pace of its numbers.
  Recipe r;
  r.seconds = 1.0;
  r.peak = 0.4f;
  // A bright tick at 0 and a lower, quieter one at half a second. The second ends by 0.525 s, so
  // the point where the clip repeats is silent.
  for (auto [start, freq, gain] : {std::tuple{0.0, 1800.0, 1.0f}, std::tuple{0.5, 1150.0, 0.6f}}) {
    Tone t = Blip(start, freq, 0.01, 0.008, gain);
    t.env.release = 0.015;
    t.With({{1, 1, 0}, {2.7f, 0.4f, 0.004f}});
    r.tones.push_back(t);
    r.noises.push_back(Burst(start, 0.004, 0.002, 6000, 1500, 0.35f * gain, start > 0 ? 72u : 71u));
  }
  return r;
}

Recipe Reborn() {
  Recipe r;
  r.seconds = 0.85;
  r.peak = 0.55f;
  Tone sweep;
  sweep.freq = 1400;
  sweep.glideFrom = 380;
  sweep.glideTime = 0.12;
  sweep.env = {0.02, 0.25, 0.1};
  sweep.vibratoRate = 9;
  sweep.vibratoDepth = 0.02;
  sweep.With({{1, 1, 0}, {2, 0.2f, 0}});
  sweep.gain = 0.45f;
  r.tones.push_back(sweep);
  const double notes[] = {79, 84, 88, 91};
  // The last bell starts at 0.43 s and would ring until 0.93 s. The clip ends at 0.85 s, and the
  // closing fade in Synth::Render keeps that cut from clicking.
  for (int i = 0; i < 4; ++i) r.tones.push_back(Bell(0.22 + 0.07 * i, Midi(notes[i]), 0.14, 0.6f, -0.3f + 0.2f * static_cast<float>(i)));
  return r;
}

Recipe PopupOpen() {
  Recipe r;
  r.seconds = 0.2;
  r.peak = 0.4f;
  Tone t = Blip(0, 720, 0.06, 0.06);
  t.glideFrom = 340;
  t.glideTime = 0.035;
  t.env.attack = 0.006;
  t.env.release = 0.1;
  t.With({{1, 1, 0}, {2, 0.15f, 0.03f}});
  r.tones.push_back(t);
  return r;
}

Recipe Fireworks() {
  Recipe r;
  r.seconds = 1.7;
  r.peak = 0.6f;
  Rng rng(81);
  const double bursts[] = {0.0, 0.45, 0.8};
  for (int b = 0; b < 3; ++b) {
    double at = bursts[b];
    float pan = rng.Range(-0.6f, 0.6f);
    Tone whistle;
    whistle.start = at;
    whistle.freq = 2300;
    whistle.glideFrom = 1100;
    whistle.glideTime = 0.1;
    whistle.env = {0.01, 0.12, 0.04};
    whistle.gain = 0.15f;
    whistle.pan = pan;
    r.tones.push_back(whistle);
    Noise boom;
    // The whistle lasts 0.12 + 0.04 s, so the boom begins just as it falls silent.
    boom.start = at + 0.16;
    boom.env = {0.002, 0.3, 0.2};
    boom.decay = 0.14;
    boom.lowFrom = 2600;
    boom.lowTo = 400;
    boom.gain = 0.9f;
    boom.pan = pan;
    boom.seed = 90u + static_cast<std::uint32_t>(b);
    r.noises.push_back(boom);
    for (int c = 0; c < 7; ++c) {
      // Crackles fall between 0.25 and 0.7 s after the burst starts. Their seeds use b * 10 + c
      // with c below 10, so no two share a noise pattern.
      Noise crackle = Burst(at + 0.25 + rng.Range(0.0f, 0.45f), 0.006, 0.002, 0, 1800, rng.Range(0.25f, 0.5f),
                            100u + static_cast<std::uint32_t>(b * 10 + c));
      crackle.pan = std::clamp(pan + rng.Range(-0.3f, 0.3f), -1.0f, 1.0f);
      r.noises.push_back(crackle);
    }
  }
  return r;
}

// Stands in for an effect name that has no recipe, both when rendering and when asking for a
// length.
Recipe GenericBlip() {
  Recipe r;
  r.seconds = 0.08;
  r.peak = 0.3f;
  r.tones.push_back(Blip(0, 880, 0.02, 0.025));
  return r;
}

struct NamedRecipe {
  std::string name;
  std::function<Recipe()> make;
};

// Holds functions, not finished recipes, so a recipe is built only when asked for. The order here
// is also the order of Synth::EffectNames.
const std::vector<NamedRecipe>& Recipes() {
  static const std::vector<NamedRecipe> recipes = {
      {"figure_rotate", FigureRotate},
      {"figure_landing", FigureLanding},
      {"toy_complete", ToyComplete},
      {"level_defeat", LevelDefeat},
      {"figure_speeding", FigureSpeeding},
      {"win_effects", WinEffects},
      {"bubble_pop_1", [] { return BubblePop(560, 1); }},
      {"bubble_pop_2", [] { return BubblePop(680, 2); }},
      {"bubble_pop_3", [] { return BubblePop(820, 3); }},
      {"button_click", ButtonClick},
      {"screen_win", ScreenWin},
      {"screen_fail", ScreenFail},
      {"star_1", [] { return StarFill(0); }},
      {"star_2", [] { return StarFill(1); }},
      {"star_3", [] { return StarFill(2); }},
      {"timer_tick", TimerTick},
      {"reborn", Reborn},
      {"popup_open", PopupOpen},
      {"fireworks", Fireworks},
  };
  return recipes;
}

// Exact match, or null. The theme is not in this list, so callers test IsMusic first.
const NamedRecipe* FindRecipe(std::string_view name) {
  for (const NamedRecipe& r : Recipes())
    if (r.name == name) return &r;
  return nullptr;
}

const std::string kTheme = "music_theme";

void ToPcm(const float* mix, std::size_t samples, std::int16_t* out) {
  for (std::size_t i = 0; i < samples; ++i) {
    float x = mix[i];
    // Clamping lets a NaN through, and rounding one to an integer has no defined value, so such
    // samples become silence.
    if (!std::isfinite(x)) x = 0;
    // A soft knee instead of a hard clip for the rare loud pile-up.
    float ax = std::fabs(x);
    // Up to 0.8 the sample is unchanged, and above it the curve bends towards 1 without a kink:
    // 1.0 becomes about 0.95. Recipe peaks are 0.6 at most, so effects stay below the knee.
    if (ax > 0.8f) x = std::copysign(0.8f + 0.2f * std::tanh((ax - 0.8f) / 0.2f), x);
    out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
  }
}

}  // namespace

// --- the music theme ----------------------------------------------------------------------

struct MusicStream::Note {
  // A shaker note uses only the envelope, decay, gain and pan of its tone.
  Tone tone;
  std::int64_t start = 0;   // Frame within one pass
  std::int64_t length = 0;  // Frames until exact silence
  bool shaker = false;      // Stateless high noise instead of the tone
  std::uint32_t seed = 0;
};

namespace {

// A light, looping C-major tune: bass, music-box arpeggio, marimba melody, a
// soft kick and a shaker. Eight bars of four beats at 120 beats a minute.
constexpr double kBeat = 0.5;
constexpr int kBars = 8;

struct MelodyNote {
  double beat;
  double beats;
  int note;
};

std::vector<MusicStream::Note> ThemeNotes(int rate) {
  using Note = MusicStream::Note;
  std::vector<Note> notes;
  // The position goes into the note, not the tone, because RenderAt shifts it by whole passes and
  // hands AddTone the result.
  auto add = [&](double startSeconds, const Tone& tone) {
    Note n;
    n.tone = tone;
    n.start = FramesOf(startSeconds, rate);
    n.length = FramesOf(tone.env.Length(), rate);
    notes.push_back(n);
  };
  // C, Am, F, G, C, Am, Dm, G: the last bar leads back into the first.
  const int roots[kBars] = {48, 45, 41, 43, 48, 45, 50, 43};
  const std::array<int, 3> chords[kBars] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                            {60, 64, 67}, {57, 60, 64}, {62, 65, 69}, {55, 59, 62}};
  const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 1};
  for (int bar = 0; bar < kBars; ++bar) {
    double barStart = bar * 4 * kBeat;
    for (int half = 0; half < 2; ++half) {
      Tone bass;
      // In every second bar the second bass note drops five semitones: root 45 is followed by 40.
      bass.freq = Midi(roots[bar] - (half == 1 && bar % 2 == 1 ? 5 : 0));
      // The note lasts 0.98 s of its one-second half bar, so the bass is silent before it is
      // struck again.
      bass.env = {0.01, 2 * kBeat - 0.12, 0.1};
      bass.decay = 0.7;
      bass.With({{1, 1, 0}, {2, 0.25f, 0.3f}, {3, 0.08f, 0.2f}});
      bass.gain = 0.2f;
      add(barStart + half * 2 * kBeat, bass);

      Tone kick;
      kick.freq = 48;
      kick.glideFrom = 130;
      kick.glideTime = 0.025;
      kick.env = {0.002, 0.08, 0.05};
      kick.decay = 0.07;
      kick.gain = 0.22f;
      add(barStart + half * 2 * kBeat, kick);
    }
    for (int step = 0; step < 8; ++step) {
      int index = arpeggio[step];
      // Index 3 means the chord's first note an octave higher, and the whole figure then moves up
      // another octave. For the first chord the four pitches are 72, 76, 79 and 84.
      int note = (index == 3 ? chords[bar][0] + 12 : chords[bar][static_cast<std::size_t>(index)]) + 12;
      Tone box;
      box.freq = Midi(note);
      box.env = {0.003, 0.2, 0.25};
      box.decay = 0.22;
      box.With({{1, 1, 0}, {2, 0.3f, 0.08f}, {3, 0.1f, 0.05f}});
      box.gain = 0.07f;
      box.pan = step % 2 == 0 ? -0.35f : 0.35f;
      add(barStart + step * kBeat / 2, box);

      if (step % 2 == 1) {
        Note shaker;
        shaker.shaker = true;
        shaker.tone.env = {0.002, 0.02, 0.03};
        shaker.tone.decay = 0.015;
        shaker.tone.gain = 0.045f;
        shaker.tone.pan = 0.2f;
        shaker.start = FramesOf(barStart + step * kBeat / 2, rate);
        shaker.length = FramesOf(shaker.tone.env.Length(), rate);
        // Spaces the seeds 7919 apart. A shaker lasts 0.05 s, or 2400 frames at 48000 Hz, so the
        // ranges hashed by different hits do not overlap at that rate.
        shaker.seed = static_cast<std::uint32_t>(bar * 8 + step) * 7919u;
        notes.push_back(shaker);
      }
    }
  }
  // One row per bar, each entry giving the start beat, the length in beats and the pitch. The
  // lengths in a row add up to four beats.
  static const std::vector<std::vector<MelodyNote>> melody = {
      {{0, 1, 76}, {1, 1, 79}, {2, 1.5, 84}, {3.5, 0.5, 81}},
      {{0, 1, 79}, {1, 1, 76}, {2, 2, 72}},
      {{0, 1, 74}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 69}},
      {{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 2, 79}},
      {{0, 0.5, 84}, {0.5, 0.5, 81}, {1, 1, 79}, {2, 1, 76}, {3, 1, 79}},
      {{0, 1, 81}, {1, 1, 79}, {2, 1, 76}, {3, 1, 72}},
      {{0, 1, 74}, {1, 1, 77}, {2, 1, 81}, {3, 1, 77}},
      {{0, 2, 79}, {2, 1, 74}, {3, 1, 71}},
  };
  for (int bar = 0; bar < kBars; ++bar) {
    for (const MelodyNote& m : melody[static_cast<std::size_t>(bar)]) {
      Tone lead;
      lead.freq = Midi(m.note);
      // The release outlasts the written length, so notes overlap slightly: a one-beat note sounds
      // for 0.45 + 0.12 = 0.57 s against a beat of 0.5.
      lead.env = {0.006, m.beats * kBeat - 0.05, 0.12};
      lead.decay = 0.45;
      lead.vibratoRate = 5;
      lead.vibratoDepth = 0.003;
      lead.With({{1, 1, 0}, {4, 0.18f, 0.04f}, {2, 0.1f, 0.2f}});
      lead.gain = 0.16f;
      add(bar * 4 * kBeat + m.beat * kBeat, lead);
    }
  }
  return notes;
}

}  // namespace

MusicStream::MusicStream(std::string_view clip, int sampleRate, bool loop)
    : sampleRate_(std::max(8000, sampleRate)), loop_(loop) {
  // An unknown name is only logged; the stream still plays the theme.
  if (clip != kTheme) Log::Debug("No music recipe for \"" + std::string(clip) + "\"; playing \"" + kTheme + "\"");
  // One pass is 8 * 4 * 0.5 = 16 s, or 768000 frames at 48000 Hz. Note tails may run beyond it.
  loopFrames_ = static_cast<std::uint64_t>(FramesOf(kBars * 4 * kBeat, sampleRate_));
  notes_ = ThemeNotes(sampleRate_);
  for (const Note& n : notes_) longestNote_ = std::max<std::uint64_t>(longestNote_, static_cast<std::uint64_t>(n.length));
}

// Defaulted here, where Note is complete, because destroying or moving the note list needs the
// full type.
MusicStream::~MusicStream() = default;
MusicStream::MusicStream(MusicStream&&) noexcept = default;
MusicStream& MusicStream::operator=(MusicStream&&) noexcept = default;

// Where a single pass really falls silent. The last music-box note starts at 15.75 s and rings for
// 0.45 s, so the end is at 16.2 s, not 16.
std::uint64_t MusicStream::EndFrame() const {
  std::uint64_t end = loopFrames_;
  for (const Note& n : notes_) end = std::max(end, static_cast<std::uint64_t>(n.start + n.length));
  return end;
}

// Works from the absolute frame and leaves the playback position alone, so ranges can be asked for
// in any order. The mix buffer is reused between calls, so two calls on one stream must not run at
// the same time.
void MusicStream::RenderAt(std::uint64_t frame, std::int16_t* out, std::size_t frames) const {
  constexpr std::size_t kBlock = 4096;
  for (std::size_t done = 0; done < frames;) {
    std::size_t count = std::min(kBlock, frames - done);
    mix_.assign(count * 2, 0.0f);
    const auto from = static_cast<std::int64_t>(frame + done);
    const auto period = static_cast<std::int64_t>(loopFrames_);
    const std::int64_t to = from + static_cast<std::int64_t>(count);
    for (const Note& n : notes_) {
      // Each pass of the loop plays every note again one period later.
      std::int64_t first = 0;
      // Skips passes whose copy of the note is already over. The division rounds down, so it may
      // keep one finished pass, which the range test below drops. At 48000 Hz a note from 756000
      // to 777600 still gives pass 0 for a block starting at 768000, which carries its tail over
      // the seam.
      if (loop_ && from > n.start + n.length) first = (from - n.start - n.length) / period;
      std::int64_t last = loop_ ? (to - n.start) / period : 0;
      for (std::int64_t k = first; k <= last; ++k) {
        std::int64_t origin = n.start + k * period;
        if (origin >= to || origin + n.length <= from) continue;
        if (!n.shaker) {
          AddTone(n.tone, sampleRate_, origin, from, count, mix_.data());
          continue;
        }
        float gl, gr;
        Pan(n.tone.pan, gl, gr);
        std::int64_t a = std::max(from, origin), b = std::min(to, origin + n.length);
        for (std::int64_t i = a; i < b; ++i) {
          auto local = static_cast<std::uint32_t>(i - origin);
          double t = static_cast<double>(local) / sampleRate_;
          // Subtracting the neighbouring value removes most of the low end. Counting from the
          // note's own start gives the same noise however the music is divided into pieces.
          float x = HashNoise(n.seed + local) - HashNoise(n.seed + local - 1u);
          float s = x * static_cast<float>(n.tone.env.At(t) * std::exp(-t / n.tone.decay)) * n.tone.gain;
          std::size_t j = static_cast<std::size_t>(i - from) * 2;
          mix_[j] += s * gl;
          mix_[j + 1] += s * gr;
        }
      }
    }
    ToPcm(mix_.data(), count * 2, out + done * 2);
    done += count;
  }
}

// Fills the whole buffer but returns only the frames before the end: with the end at 777600,
// asking for 1024 at 777000 returns 600. MusicMixer takes a count below its request as the end of
// the voice. A looping stream returns the full count.
std::size_t MusicStream::Render(std::int16_t* out, std::size_t frames) {
  RenderAt(position_, out, frames);
  std::size_t music = frames;
  if (!loop_) {
    std::uint64_t end = EndFrame();
    music = position_ >= end ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(frames, end - position_));
  }
  position_ += frames;
  return music;
}

// --- effects ----------------------------------------------------------------------------------

Synth::Synth(int sampleRate) : sampleRate_(std::max(8000, sampleRate)) {}

const std::vector<std::string>& Synth::EffectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const NamedRecipe& r : Recipes()) out.push_back(r.name);
    return out;
  }();
  return names;
}

const std::vector<std::string>& Synth::MusicNames() {
  static const std::vector<std::string> names = {kTheme};
  return names;
}

bool Synth::IsMusic(std::string_view clip) { return clip == kTheme; }

bool Synth::HasRecipe(std::string_view clip) { return IsMusic(clip) || FindRecipe(clip) != nullptr; }

// Builds the recipe just to read its length, without rendering it. An unknown name gives the
// fallback blip's 0.08 s, matching what Render would produce.
double Synth::RecipeSeconds(std::string_view clip) {
  if (IsMusic(clip)) return kBars * 4 * kBeat;
  const NamedRecipe* r = FindRecipe(clip);
  return r ? r->make().seconds : GenericBlip().seconds;
}

PcmBuffer Synth::Render(std::string_view clip) const {
  PcmBuffer pcm;
  pcm.sampleRate = sampleRate_;
  if (IsMusic(clip)) {
    MusicStream theme(clip, sampleRate_, true);
    pcm.samples.resize(static_cast<std::size_t>(theme.LoopFrames()) * 2);
    // One pass as it sounds inside the loop, tails of the pass before included,
    // so the buffer itself loops without a seam.
    theme.RenderAt(theme.LoopFrames(), pcm.samples.data(), static_cast<std::size_t>(theme.LoopFrames()));
    return pcm;
  }
  const NamedRecipe* named = FindRecipe(clip);
  if (!named) Log::Debug("No sound recipe for \"" + std::string(clip) + "\"; playing a plain blip");
  Recipe recipe = named ? named->make() : GenericBlip();

  const auto frames = static_cast<std::size_t>(FramesOf(recipe.seconds, sampleRate_));
  std::vector<float> mix(frames * 2, 0.0f);
  for (const Tone& t : recipe.tones) AddTone(t, sampleRate_, FramesOf(t.start, sampleRate_), 0, frames, mix.data());
  for (const Noise& n : recipe.noises) AddNoise(n, sampleRate_, mix);
  for (const Pluck& p : recipe.plucks) AddPluck(p, sampleRate_, mix);

  float peak = 0;
  // One peak is taken over both channels, so scaling keeps the stereo balance. A sum peaking at
  // 1.6 with a recipe peak of 0.4 is multiplied by 0.25, and a silent sum stays silent.
  for (float v : mix) peak = std::max(peak, std::isfinite(v) ? std::fabs(v) : 0.0f);
  const float scale = peak > 0 ? recipe.peak / peak : 0.0f;
  // The last few milliseconds close to silence whatever a recipe left ringing.
  const std::size_t tail = std::min<std::size_t>(frames, static_cast<std::size_t>(sampleRate_ / 250));
  for (std::size_t i = 0; i < frames; ++i) {
    float gain = scale;
    if (i + tail >= frames && tail > 0) gain *= static_cast<float>(frames - 1 - i) / static_cast<float>(tail);
    mix[2 * i] *= gain;
    mix[2 * i + 1] *= gain;
  }
  pcm.samples.resize(frames * 2);
  ToPcm(mix.data(), mix.size(), pcm.samples.data());
  return pcm;
}

}  // namespace engine
