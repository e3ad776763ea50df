// levelpack: makes the shipped level list from the pictures, the same way every
// time: each picture with levelgen's generator at its seed, then the levels in
// order of difficulty, rising gently with a short rest now and then. The first
// level of the current list (the tutorial) stays first, as it is.
//
//   levelpack [--assets DIR] [--pictures DIR] [--seed N]
//
// Writes <assets>/levels/level_NNN.json and levels.json, removing level files
// the new list no longer names. One line per level on stdout; a picture that
// cannot be made is named on stderr with its reason and left out.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/LevelGen.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace kelvano;

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return static_cast<bool>(out);
}

struct Made {
  std::string slug;
  std::string json;
  float difficulty = 0;
};

// The first levels are the easiest; after them, runs that rise with the
// difficulty, each followed by a rest: a level held back from a couple of
// runs earlier, noticeably easier than the run it follows.
std::vector<Made> Curve(std::vector<Made> levels) {
  std::stable_sort(levels.begin(), levels.end(), [](const Made& a, const Made& b) { return a.difficulty < b.difficulty; });
  constexpr std::size_t kEasyStart = 4;  // with the tutorial, levels 1 to 5
  constexpr std::size_t kRun = 5;
  constexpr std::size_t kRestDelay = 2;  // runs between a rest's own place and where it is played
  std::vector<Made> order(levels.begin(), levels.begin() + static_cast<long>(std::min(kEasyStart, levels.size())));
  std::vector<Made> runs;
  std::vector<Made> rests;
  for (std::size_t i = order.size(); i < levels.size(); ++i)
    ((i - order.size()) % (kRun + 1) == kRun ? rests : runs).push_back(levels[i]);
  std::size_t nextRest = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    order.push_back(runs[i]);
    const std::size_t run = i / kRun;
    if (i % kRun == kRun - 1 && run >= kRestDelay && nextRest < rests.size()) order.push_back(rests[nextRest++]);
  }
  // Rests not yet played go where they belong by difficulty.
  for (; nextRest < rests.size(); ++nextRest) {
    auto at = std::find_if(order.begin() + static_cast<long>(std::min(kEasyStart, order.size())), order.end(),
                           [&](const Made& m) { return m.difficulty > rests[nextRest].difficulty; });
    order.insert(at, rests[nextRest]);
  }
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes the shipped level list from the pictures."};
  std::string assets = KELVANO_SOURCE_ASSETS;
  std::string pictures;
  std::uint64_t seed = 1;
  app.add_option("--assets", assets, "assets folder to write levels/ into (default: the source tree's)");
  app.add_option("--pictures", pictures, "picture folder (default: <assets>/pictures)");
  app.add_option("--seed", seed, "seed of every level (default 1)");
  CLI11_PARSE(app, argc, argv);
  engine::Log::SetEcho(false);

  const fs::path root(assets);
  const fs::path pictureDir = pictures.empty() ? root / "pictures" : fs::path(pictures);
  const fs::path levelDir = root / "levels";
  std::vector<std::string> problems;
  const auto figures = LoadFigureSet((root / kFiguresAsset).string(), FileTextSource(), &problems);
  const auto scene = LoadPlayScene((root / kPlaySceneAsset).string(), FileTextSource(), &problems);
  const auto list = LoadLevelList((root / kLevelListAsset).string(), FileTextSource(), &problems);
  if (!figures || !scene || !list || list->_files.empty()) {
    std::fprintf(stderr, "levelpack: %s\n", problems.empty() ? "the content did not load" : problems.front().c_str());
    return 1;
  }
  const auto tutorial = ReadText(list->_files.front());
  const auto tutorialLevel = LoadLevelData(list->_files.front(), 0, *figures, FileTextSource(), &problems);
  if (!tutorial || !tutorialLevel) {
    std::fprintf(stderr, "levelpack: the tutorial level %s did not load\n", list->_files.front().c_str());
    return 1;
  }
  const std::string tutorialSlug = PictureSlug(tutorialLevel->_name);

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pictureDir))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  std::vector<Made> made;
  int dropped = 0;
  for (const auto& path : files) {
    const std::string slug = path.stem().string();
    if (slug == tutorialSlug) continue;  // the tutorial's own toy, hand-made for its hints
    std::string error;
    const auto text = ReadText(path);
    const auto picture = text ? ParsePicture(*text, &error) : std::nullopt;
    if (!picture) {
      std::fprintf(stderr, "levelpack: dropped %s: %s\n", slug.c_str(), text ? error.c_str() : "cannot be read");
      ++dropped;
      continue;
    }
    const LevelGenResult level = MakeLevel(*picture, seed, *figures, *scene, slug + ".json");
    if (!level.Made()) {
      std::fprintf(stderr, "levelpack: dropped %s: %s\n", slug.c_str(), level._error.c_str());
      ++dropped;
      continue;
    }
    made.push_back({slug, level._json, level._check.Difficulty()});
  }

  const std::vector<Made> order = Curve(made);
  std::string listText = "{\n  \"_minRandom\": " + std::to_string(list->_minRandom) + ",\n  \"_levelsData\": [\n";
  std::set<std::string> written;
  auto name = [](std::size_t i) {
    char text[32];
    std::snprintf(text, sizeof text, "level_%03zu.json", i + 1);
    return std::string(text);
  };
  const std::size_t total = order.size() + 1;
  if (!WriteText(levelDir / (name(0) + ".partial"), *tutorial)) return 1;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (!WriteText(levelDir / (name(i + 1) + ".partial"), order[i].json)) return 1;
  for (std::size_t i = 0; i < total; ++i) {
    fs::rename(levelDir / (name(i) + ".partial"), levelDir / name(i));
    written.insert(name(i));
    listText += "    \"" + name(i) + "\"" + (i + 1 < total ? ",\n" : "\n");
    if (i == 0)
      std::printf("level %zu: %s (tutorial)\n", i, tutorialSlug.c_str());
    else
      std::printf("level %zu: %s difficulty %.1f\n", i, order[i - 1].slug.c_str(), static_cast<double>(order[i - 1].difficulty));
  }
  listText += "  ]\n}\n";
  if (!WriteText(levelDir / "levels.json", listText)) return 1;
  for (const auto& entry : fs::directory_iterator(levelDir)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("level_", 0) == 0 && entry.path().extension() == ".json" && !written.count(file))
      fs::remove(entry.path());
  }
  std::printf("levelpack: %zu levels, %d pictures dropped\n", total, dropped);
  return 0;
}
