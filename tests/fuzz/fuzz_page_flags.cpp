// The browser's flags as a shared link can carry them: the page's "?args="
// (as the page hands it over, URL-decoded) split into flags, then the parser
// the browser build starts with. Whatever the text, the game either does not
// start (help, version, a refused flag) or starts with every value within the
// range its flag documents, and with no file or folder named by the link.
#include <iostream>
#include <streambuf>

#include "fuzz/FuzzSupport.h"
#include "launcher/Launcher.h"
#include "platform/CommandLine.h"

namespace {

// Help, usage and refusal lines are the parser's business, not the fuzzer's output.
class Discard final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

bool Within(float v, float min, float max) { return v >= min && v <= max; }

// An option not given keeps its default; one given holds a value of its range.
void CheckStarted(const kelvano::LaunchOptions& o) {
  const kelvano::LaunchOptions defaults;
  Check(o.dataDir.empty() && o.capture.empty() && o.screens.empty());
  Check(o.step == defaults.step || Within(o.step, 0.0001f, 1.0f));
  Check(o.adFill == defaults.adFill || Within(o.adFill, 0.0f, 1.0f));
  Check(o.adDelay == defaults.adDelay || Within(o.adDelay, 0.0f, 3600.0f));
  Check(!o.noAds || (o.adFill == defaults.adFill && o.adDelay == defaults.adDelay));
  Check(!(o.fullscreen && o.windowed));
  Check(o.maxFrames >= 0);
  Check(o.autoplay >= 0);
  Check(o.replay >= 0 && (o.replay == 0 || o.autoplay > 0));
  const bool sized = o.width != 0 || o.height != 0;
  Check(!sized || (o.width >= 1 && o.width <= kelvano::LaunchOptions::kMaxSide && o.height >= 1 &&
                   o.height <= kelvano::LaunchOptions::kMaxSide));
  Check(o.hasSeed || o.seed == 0);
  for (const float inset : o.insets) Check(Within(inset, 0.0f, 4096.0f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  static Discard discard;
  std::streambuf* out = std::cout.rdbuf(&discard);
  std::streambuf* err = std::cerr.rdbuf(&discard);
  kelvano::LaunchOptions options;
  const int rc = kelvano::ParsePageCommandLine(engine::SplitArguments(fuzzing::Bytes(data, size)), options);
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  Check(rc == -1 || rc == 0 || rc == 2);
  if (rc == -1) CheckStarted(options);
  return 0;
}
