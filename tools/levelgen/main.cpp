// levelgen: a level file from a picture (the format is in the README).
//
//   levelgen PICTURE [--seed N] [-o LEVEL.json] [--assets DIR]
//
// Without -o the level goes to standard output. A picture that cannot be made
// gives one line on standard error, exit status 1 and no file; so does one
// whose level the checker would reject.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "game/LevelGen.h"
#include "platform/Assets.h"
#include "platform/Log.h"

namespace {

int Refuse(const std::string& line) {
  std::fprintf(stderr, "levelgen: %s\n", line.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes a level from a picture."};
  std::string picturePath;
  std::uint64_t seed = 1;
  std::string out;
  std::string assets = engine::Assets::Root();
  app.add_option("picture", picturePath, "picture file")->required();
  app.add_option("--seed", seed, "seed of the tiling and the falling order (default 1)");
  app.add_option("-o,--output", out, "level file to write (default: standard output)");
  app.add_option("--assets", assets, "assets folder holding figures.json and play_scene.json");
  CLI11_PARSE(app, argc, argv);
  engine::Log::SetEcho(false);

  namespace fs = std::filesystem;
  std::ifstream in(picturePath, std::ios::binary);
  if (!in) return Refuse(picturePath + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();

  std::string error;
  const auto picture = kelvano::ParsePicture(text.str(), &error);
  if (!picture) return Refuse(picturePath + ": " + error);

  const fs::path root(assets);
  std::vector<std::string> problems;
  const auto figures =
      kelvano::LoadFigureSet((root / kelvano::kFiguresAsset).string(), kelvano::FileTextSource(), &problems);
  const auto scene =
      kelvano::LoadPlayScene((root / kelvano::kPlaySceneAsset).string(), kelvano::FileTextSource(), &problems);
  if (!figures || !scene)
    return Refuse(problems.empty() ? "the figure kinds or the play scene did not load" : problems.front());

  const std::string file = out.empty() ? "generated.json" : out;
  const kelvano::LevelGenResult made = kelvano::MakeLevel(*picture, seed, *figures, *scene, file);
  if (!made.Made()) return Refuse(picturePath + ": cannot be made: " + made._error);

  if (out.empty()) {
    std::fwrite(made._json.data(), 1, made._json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Written beside the target and moved over it, so a failed write leaves no half level.
  const fs::path target(out);
  const fs::path partial = target.string() + ".partial";
  {
    std::ofstream file_out(partial, std::ios::binary | std::ios::trunc);
    file_out.write(made._json.data(), static_cast<std::streamsize>(made._json.size()));
    file_out.close();
    if (!file_out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      return Refuse(out + ": cannot be written");
    }
  }
  std::error_code ec;
  fs::rename(partial, target, ec);
  if (ec) {
    fs::remove(partial, ec);
    return Refuse(out + ": cannot be written");
  }
  std::printf("%s\n", made._check.Line().c_str());
  return 0;
}
