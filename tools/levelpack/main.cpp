// levelpack: makes the shipped level list from the pictures, the same way every
// time. The hand-made levels (levels/hand_<slug>.json) stay as they are but
// for their reward, which follows the difficulty as a made level's does; every
// picture without a hand-made level of its name becomes levels/gen_<slug>.json,
// made with levelgen's generator at the seed. The first levels stay the ones
// named by --first (the tutorial first), then all others in order of
// difficulty, rising gently with a short rest now and then.
//
//   levelpack [--assets DIR] [--pictures DIR] [--seed N] [--first A.json,B.json,...]
//
// Writes the generated files and levels/levels.json, and removes generated
// files the list no longer names. One line per level on stdout; a picture that
// cannot be made is named on stderr with its reason and left out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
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
  std::string file;  // in levels/
  std::string json;
  float difficulty = 0;
};

// The first levels are the easiest; after them, runs that rise with the
// difficulty, each followed by a rest: a level held back for it, about a
// sixth easier than the run it follows, so the climb back stays gentle.
std::vector<Made> Curve(std::vector<Made> levels) {
  std::stable_sort(levels.begin(), levels.end(),
                   [](const Made& a, const Made& b) { return a.difficulty < b.difficulty; });
  constexpr std::size_t kEasyStart = 2;  // with the three that open the list, levels 1 to 5
  constexpr std::size_t kRun = 5;
  constexpr float kRestDepth = 0.85f;  // a rest's difficulty, as a share of the run's last
  std::vector<Made> order(levels.begin(), levels.begin() + static_cast<long>(std::min(kEasyStart, levels.size())));
  std::vector<Made> runs;
  std::vector<Made> rests;
  for (std::size_t i = order.size(); i < levels.size(); ++i)
    ((i - order.size()) % (kRun + 1) == kRun ? rests : runs).push_back(levels[i]);
  std::vector<bool> used(rests.size(), false);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    order.push_back(runs[i]);
    if (i % kRun != kRun - 1) continue;
    const float last = runs[i].difficulty;
    const float target = kRestDepth * last;
    std::size_t best = rests.size();
    for (std::size_t r = 0; r < rests.size(); ++r)
      if (!used[r] && rests[r].difficulty < last &&
          (best == rests.size() ||
           std::fabs(rests[r].difficulty - target) < std::fabs(rests[best].difficulty - target)))
        best = r;
    if (best == rests.size()) continue;
    used[best] = true;
    order.push_back(rests[best]);
  }
  // Rests not played as such go where they belong by difficulty.
  for (std::size_t r = 0; r < rests.size(); ++r) {
    if (used[r]) continue;
    auto at = std::find_if(order.begin() + static_cast<long>(std::min(kEasyStart, order.size())), order.end(),
                           [&](const Made& m) { return m.difficulty > rests[r].difficulty; });
    order.insert(at, rests[r]);
  }
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes the shipped level list from the pictures."};
  std::string assets = KELVANO_SOURCE_ASSETS;
  std::string pictures;
  std::uint64_t seed = 1;
  std::vector<std::string> first{"hand_ice_cream.json", "hand_heart.json", "hand_star.json"};
  app.add_option("--assets", assets, "assets folder to write levels/ into (default: the source tree's)");
  app.add_option("--pictures", pictures, "picture folder (default: <assets>/pictures)");
  app.add_option("--seed", seed, "seed of every level (default 1)");
  app.add_option("--first", first, "level files that open the list, in order (the tutorial first)")->delimiter(',');
  CLI11_PARSE(app, argc, argv);
  engine::Log::SetEcho(false);

  const fs::path root(assets);
  const fs::path pictureDir = pictures.empty() ? root / "pictures" : fs::path(pictures);
  const fs::path levelDir = root / "levels";
  std::vector<std::string> problems;
  const auto figures = LoadFigureSet((root / kFiguresAsset).string(), FileTextSource(), &problems);
  const auto scene = LoadPlayScene((root / kPlaySceneAsset).string(), FileTextSource(), &problems);
  const auto list = LoadLevelList((root / kLevelListAsset).string(), FileTextSource(), &problems);
  if (!figures || !scene || !list) {
    std::fprintf(stderr, "levelpack: %s\n", problems.empty() ? "the content did not load" : problems.front().c_str());
    return 1;
  }

  // The hand-made levels, by file name.
  std::vector<Made> pinned(first.size());
  std::vector<Made> pool;
  std::set<std::string> handSlugs;
  std::vector<fs::path> handFiles;
  for (const auto& entry : fs::directory_iterator(levelDir)) {
    const std::string file = entry.path().filename().string();
    if (entry.is_regular_file() && file.rfind("hand_", 0) == 0 && entry.path().extension() == ".json")
      handFiles.push_back(entry.path());
  }
  std::sort(handFiles.begin(), handFiles.end());
  for (const auto& path : handFiles) {
    const std::string file = path.filename().string();
    const auto level = LoadLevelData(path.string(), 1, *figures, FileTextSource(), &problems);
    if (!level) {
      std::fprintf(stderr, "levelpack: %s\n", problems.back().c_str());
      return 1;
    }
    handSlugs.insert(PictureSlug(level->_name));
    const float difficulty = CheckLevel(*level, 1, *scene).Difficulty();
    // A hand-made level pays by its difficulty too; nothing else of it changes.
    std::string text = ReadText(path).value_or("");
    const std::string reward = "\"_reward\": " + std::to_string(PaceFor(difficulty)._reward);
    text =
        std::regex_replace(text, std::regex("\"_reward\": *[0-9]+"), reward, std::regex_constants::format_first_only);
    Made made{file, text, difficulty};
    const auto at = std::find(first.begin(), first.end(), file);
    if (at != first.end())
      pinned[static_cast<std::size_t>(at - first.begin())] = made;
    else
      pool.push_back(made);
  }
  for (std::size_t i = 0; i < first.size(); ++i)
    if (pinned[i].file.empty()) {
      std::fprintf(stderr, "levelpack: %s is not a hand-made level of %s\n", first[i].c_str(), levelDir.c_str());
      return 1;
    }

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pictureDir))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int dropped = 0, covered = 0;
  for (const auto& path : files) {
    const std::string slug = path.stem().string();
    if (handSlugs.count(slug)) {  // the hand-made level of that toy ships instead
      ++covered;
      continue;
    }
    std::string error;
    const auto text = ReadText(path);
    const auto picture = text ? ParsePicture(*text, &error) : std::nullopt;
    if (!picture) {
      std::fprintf(stderr, "levelpack: dropped %s: %s\n", slug.c_str(), text ? error.c_str() : "cannot be read");
      ++dropped;
      continue;
    }
    const std::string file = "gen_" + slug + ".json";
    const LevelGenResult level = MakeLevel(*picture, seed, *figures, *scene, file);
    if (!level.Made()) {
      std::fprintf(stderr, "levelpack: dropped %s: %s\n", slug.c_str(), level._error.c_str());
      ++dropped;
      continue;
    }
    pool.push_back({file, level._json, level._check.Difficulty()});
  }

  std::vector<Made> order = pinned;
  for (auto& made : Curve(pool)) order.push_back(std::move(made));
  std::string listText = "{\n  \"_minRandom\": " + std::to_string(list->_minRandom) + ",\n  \"_levelsData\": [\n";
  std::set<std::string> listed;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Made& m = order[i];
    if (!m.json.empty() && !WriteText(levelDir / m.file, m.json)) {
      std::fprintf(stderr, "levelpack: %s cannot be written\n", (levelDir / m.file).c_str());
      return 1;
    }
    listed.insert(m.file);
    listText += "    \"" + m.file + "\"" + (i + 1 < order.size() ? ",\n" : "\n");
    std::printf("level %zu: %s difficulty %.1f\n", i + 1, m.file.c_str(), static_cast<double>(m.difficulty));
  }
  listText += "  ]\n}\n";
  if (!WriteText(levelDir / "levels.json", listText)) return 1;
  for (const auto& entry : fs::directory_iterator(levelDir)) {
    const std::string file = entry.path().filename().string();
    const bool generated = file.rfind("gen_", 0) == 0 || file.rfind("level_", 0) == 0;
    if (generated && entry.path().extension() == ".json" && !listed.count(file)) fs::remove(entry.path());
  }
  std::printf("levelpack: %zu levels (%zu hand-made), %d pictures dropped, %d left to their hand-made levels\n",
              order.size(), handFiles.size(), dropped, covered);
  return 0;
}
