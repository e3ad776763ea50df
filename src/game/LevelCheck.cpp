#include "game/LevelCheck.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"

namespace kelvano {
namespace {

constexpr glm::vec3 kDown(0.0f, -1.0f, 0.0f);
constexpr int kFirstSpins = 2;  // a copy starts with 2 to 9 rotations
constexpr int kLastSpins = 9;
// The tutorial pauses after the fifth fall step, and again three steps after
// the player's answer.
constexpr int kTutorFirstPauseStep = 5;
constexpr int kTutorSecondPauseStep = 8;

std::string Num(float v) {
  if (v == std::floor(v) && std::fabs(v) < 1.0e6f) return std::to_string(static_cast<long long>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

std::string Point(const glm::vec3& p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

AngelTypeEnum Next(AngelTypeEnum a) { return static_cast<AngelTypeEnum>((static_cast<int>(a) + 1) % 4); }
AngelTypeEnum Previous(AngelTypeEnum a) { return static_cast<AngelTypeEnum>((static_cast<int>(a) + 3) % 4); }

// One falling copy on a board of landed copies, moved exactly as the figure
// and the falling model move it.
class Simulation {
 public:
  struct Copy {
    const FigureData* base = nullptr;
    glm::vec3 position{0.0f};
    std::vector<glm::vec3> local;
    AngelTypeEnum angel = AngelTypeEnum::Angel0;
    glm::vec3 movingHelper{0.0f};
  };

  explicit Simulation(const PlaySceneData& scene) : scene_(scene) {}

  // A duplicate of the base figure under the spawn point: the base figure's x
  // and z, the spawn point's height.
  Copy Spawn(const FigureData& base) const {
    Copy copy;
    copy.base = &base;
    const glm::vec3& spawn = scene_._spawnPosition;
    const glm::vec3 local(base._position.x - spawn.x, 0.0f, base._position.z - spawn.z);
    copy.position = spawn + local;
    copy.local = base._partFigures;
    return copy;
  }

  bool Test(const Copy& copy) const {
    std::vector<glm::vec3> cells = landed_;
    for (const auto& l : copy.local) cells.push_back(copy.position + l);
    return BoardAccepts(cells, scene_._column, scene_._row);
  }

  void RotateLeft(Copy& copy) const {
    const std::vector<glm::vec3> remembered = copy.local;
    copy.angel = Next(copy.angel);
    SetLayout(copy);
    copy.position -= copy.movingHelper;
    if (Test(copy)) {
      copy.movingHelper = glm::vec3(0.0f);
    } else {
      for (const auto& offset : copy.base->_offsetPositionsList) {
        copy.position += offset;
        if (Test(copy)) {
          copy.movingHelper = offset;
          break;
        }
        copy.position -= offset;
      }
    }
    if (!Test(copy)) {
      copy.local = remembered;
      copy.angel = Previous(copy.angel);
      copy.position += copy.movingHelper;
    }
  }

  void SetAngel(Copy& copy, AngelTypeEnum angel) const {
    copy.angel = angel;
    SetLayout(copy);
  }

  // False when the step is blocked, which is the landing.
  bool MoveDown(Copy& copy) const {
    copy.position += kDown;
    if (Test(copy)) return true;
    copy.position -= kDown;
    return false;
  }

  bool CheckSuccess(const Copy& copy) const {
    int placed = 0;
    for (const auto& l : copy.local) {
      const glm::vec3 cell = copy.position + l;
      for (size_t i = 0; i < copy.base->_partFigures.size(); ++i) {
        if (SameVector(cell, copy.base->CellWorldPosition(static_cast<int>(i)))) {
          ++placed;
          break;
        }
      }
    }
    return placed == static_cast<int>(copy.local.size());
  }

  // Drops the copy until it lands; returns the number of steps it fell.
  int Drop(Copy& copy) const {
    int steps = 0;
    // Every step lowers the copy by one, so it reaches the floor within this many.
    const int limit = static_cast<int>(std::fabs(copy.position.y)) + scene_._row + 16;
    while (steps < limit && MoveDown(copy)) ++steps;
    return steps;
  }

  void Land(const Copy& copy) {
    for (const auto& l : copy.local) landed_.push_back(copy.position + l);
  }
  void LandGhost(const FigureData& base) {
    for (size_t i = 0; i < base._partFigures.size(); ++i) landed_.push_back(base.CellWorldPosition(static_cast<int>(i)));
  }

 private:
  static void SetLayout(Copy& copy) {
    const auto& layout = copy.base->_default[static_cast<size_t>(copy.angel)].PositionsList;
    for (size_t i = 0; i < copy.local.size() && i < layout.size(); ++i) copy.local[i] = layout[i];
  }

  const PlaySceneData& scene_;
  std::vector<glm::vec3> landed_;
};

bool InColumn(const Simulation::Copy& copy) {
  return SameVector(glm::vec3(copy.position.x, 0.0f, copy.position.z),
                    glm::vec3(copy.base->_position.x, 0.0f, copy.base->_position.z));
}

bool Needed(const FigureCheck& check, AngelTypeEnum angel) {
  for (auto a : check._needs)
    if (a == angel) return true;
  return false;
}

std::string NeedsText(const FigureCheck& check) {
  if (check._needs.empty()) return "none";
  if (check._needs.size() == 4) return "any";
  std::string text;
  for (auto a : check._needs) text += (text.empty() ? "" : "/") + std::string(ToString(a));
  return text;
}

std::string RestText(const FigureCheck& check, const Simulation::Copy& copy) {
  // A figure that looks the same in every state only has a place to get wrong.
  const std::string angel = check._needs.size() == 4 ? "" : "in " + std::string(ToString(copy.angel)) + " ";
  return "comes to rest " + angel + "at " + Point(copy.position) + " instead of on its ghost at " +
         Point(copy.base->_position);
}

// The player's way for an ordinary figure: tap at the spawn point until the
// copy matches its ghost in its own column, then let it fall.
void PlayFigure(Simulation& sim, const FigureData& base, FigureCheck& check) {
  std::optional<Simulation::Copy> result;
  for (int spins = kFirstSpins; spins <= kLastSpins && check.Passed(); ++spins) {
    Simulation::Copy copy = sim.Spawn(base);
    for (int i = 0; i < spins; ++i) sim.RotateLeft(copy);
    const std::string start = "after " + std::to_string(spins) + " spins at the spawn point it ";
    for (int taps = 0; !(Needed(check, copy.angel) && InColumn(copy)); ++taps) {
      if (taps == 8) {
        check._problems.push_back(start + "never stands in " + NeedsText(check) + " in its own column");
        break;
      }
      const AngelTypeEnum before = copy.angel;
      sim.RotateLeft(copy);
      if (copy.angel == before) {
        check._problems.push_back(start + "cannot turn out of " + std::string(ToString(before)) +
                                  ": the turn fits nowhere");
        break;
      }
    }
    if (!check.Passed()) break;
    check._fallSteps = sim.Drop(copy);
    if (!sim.CheckSuccess(copy)) check._problems.push_back(RestText(check, copy));
    if (!result) result = copy;
  }
  if (check.Passed() && result)
    sim.Land(*result);
  else
    sim.LandGhost(base);
}

// The tutorial's way for the first figure of the first level: no input but the
// one press of the rotate button at the first pause and the hold at the second.
void PlayTutorialFigure(Simulation& sim, const FigureData& base, FigureCheck& check) {
  if (!check._needs.empty() && !Needed(check, AngelTypeEnum::Angel180))
    check._problems.push_back("the tutorial turns it from Angel90 to Angel180 with its one press, but its ghost needs " +
                              NeedsText(check));
  std::optional<Simulation::Copy> result;
  for (int spins = kFirstSpins; spins <= kLastSpins && check.Passed(); ++spins) {
    Simulation::Copy copy = sim.Spawn(base);
    for (int i = 0; i < spins; ++i) sim.RotateLeft(copy);
    sim.SetAngel(copy, AngelTypeEnum::Angel90);
    const std::string start = "after " + std::to_string(spins) + " spins ";
    int step = 1;
    for (; step <= kTutorSecondPauseStep; ++step) {
      if (step == kTutorFirstPauseStep + 1) sim.RotateLeft(copy);  // the player's answer to the first hint
      if (!sim.MoveDown(copy)) break;
    }
    if (step <= kTutorSecondPauseStep) {
      check._problems.push_back(start + "it lands on fall step " + std::to_string(step) + ", before the " +
                                (step <= kTutorFirstPauseStep ? "first" : "second") + " tutorial hint");
      break;
    }
    check._fallSteps = kTutorSecondPauseStep + sim.Drop(copy);
    if (!sim.CheckSuccess(copy)) {
      check._problems.push_back(start + "the tutorial's answer " + RestText(check, copy));
      break;
    }
    if (!result) result = copy;
  }
  if (check.Passed() && result)
    sim.Land(*result);
  else
    sim.LandGhost(base);
}

}  // namespace

BoardSquare SquareOf(const glm::vec3& world) {
  // Truncation toward zero, kept inside int range for absurd positions.
  auto trunc = [](float v) {
    if (!(v > -2.0e9f)) return -2000000000;
    if (!(v < 2.0e9f)) return 2000000000;
    return static_cast<int>(v);
  };
  return {trunc(world.x), trunc(world.y)};
}

bool BoardAccepts(const std::vector<glm::vec3>& cells, int column, int row) {
  if (column <= 0 || row <= 0) return false;
  std::vector<bool> taken(static_cast<size_t>(column) * static_cast<size_t>(row), false);
  for (const auto& cell : cells) {
    const BoardSquare s = SquareOf(cell);
    if (s.x < 0) return false;
    if (s.y < 0 || s.x >= column) return false;
    if (s.y >= row) return true;
    const size_t at = static_cast<size_t>(s.x) * static_cast<size_t>(row) + static_cast<size_t>(s.y);
    if (taken[at]) return false;
    taken[at] = true;
  }
  return true;
}

bool SameVector(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}

std::vector<AngelTypeEnum> MatchingAngels(const FigureData& figure) {
  std::vector<AngelTypeEnum> angels;
  for (int a = 0; a < 4; ++a) {
    const auto& layout = figure._default[static_cast<size_t>(a)].PositionsList;
    if (layout.size() != figure._partFigures.size()) continue;
    // Set equality: every cell finds a layout position not yet used.
    std::vector<bool> used(layout.size(), false);
    bool all = true;
    for (const auto& cell : figure._partFigures) {
      bool found = false;
      for (size_t i = 0; i < layout.size() && !found; ++i) {
        if (!used[i] && SameVector(cell, layout[i])) used[i] = found = true;
      }
      all = all && found;
    }
    if (all) angels.push_back(static_cast<AngelTypeEnum>(a));
  }
  return angels;
}

LevelCheck CheckLevel(const LevelData& level, int index, const PlaySceneData& scene) {
  LevelCheck check;
  check._index = index;
  check._file = level._file;
  check._name = level._name;
  check._tutorial = index == 0;
  const auto& figures = level._modelLevel._baseFigures;
  check._figures = static_cast<int>(figures.size());
  check._bubbles = level._modelLevel.BubbleCount();

  if (!level.Loaded()) {
    check._problems.push_back(level._file + " (level " + std::to_string(index) + "): not loaded");
    return check;
  }

  // Ghost cells must be on the board, one per square, or no copy can cover them.
  struct Owner {
    int figure;
    BoardSquare square;
  };
  std::vector<Owner> owners;
  for (size_t f = 0; f < figures.size(); ++f) {
    FigureCheck fc;
    fc._index = static_cast<int>(f);
    fc._typeFigure = figures[f]._typeFigure;
    fc._cells = figures[f].BubbleCount();
    fc._needs = MatchingAngels(figures[f]);
    if (fc._needs.empty())
      fc._problems.push_back("its cells match none of the four " + std::string(ToString(fc._typeFigure)) +
                             " layouts");
    for (int c = 0; c < fc._cells; ++c) {
      const glm::vec3 world = figures[f].CellWorldPosition(c);
      const BoardSquare s = SquareOf(world);
      if (s.x < 0 || s.x >= scene._column || s.y < 0 || s.y >= scene._row) {
        fc._problems.push_back("cell " + std::to_string(c) + " at " + Point(world) + " lies off the board");
        continue;
      }
      for (const auto& o : owners) {
        if (o.square.x == s.x && o.square.y == s.y) {
          fc._problems.push_back("cell " + std::to_string(c) + " shares square " + Point(world) +
                                 " with figure " + std::to_string(o.figure));
          break;
        }
      }
      owners.push_back({static_cast<int>(f), s});
    }
    check._figureChecks.push_back(std::move(fc));
  }

  Simulation sim(scene);
  for (size_t f = 0; f < figures.size(); ++f) {
    FigureCheck& fc = check._figureChecks[f];
    if (!fc.Passed()) {
      sim.LandGhost(figures[f]);
      continue;
    }
    Simulation::Copy fresh = sim.Spawn(figures[f]);
    if (!sim.Test(fresh)) {
      fc._problems.push_back("its copy does not fit at the spawn point " + Point(fresh.position));
      sim.LandGhost(figures[f]);
      continue;
    }
    if (check._tutorial && f == 0)
      PlayTutorialFigure(sim, figures[f], fc);
    else
      PlayFigure(sim, figures[f], fc);
  }
  return check;
}

bool LevelCheck::Passed() const {
  if (!_problems.empty()) return false;
  for (const auto& f : _figureChecks)
    if (!f.Passed()) return false;
  return true;
}

std::string LevelCheck::Line() const {
  std::string line = "level " + std::to_string(_index) + ": ";
  if (!_name.empty()) line += _name + " ";
  line += "(" + _file + ")";
  if (!_problems.empty() && _figureChecks.empty()) {
    std::string why = _problems.front();
    const std::string prefix = _file + " (level " + std::to_string(_index) + "): ";
    if (why.rfind(prefix, 0) == 0) why = why.substr(prefix.size());
    return line + ": " + why + "; FAILED";
  }
  line += ": " + std::to_string(_figures) + (_figures == 1 ? " figure, " : " figures, ") +
          std::to_string(_bubbles) + (_bubbles == 1 ? " bubble, " : " bubbles, ") +
          std::to_string(Pops()) + " pops; rotations:";
  for (const auto& f : _figureChecks) line += " " + std::string(ToString(f._typeFigure)) + " " + NeedsText(f) + ",";
  if (line.back() == ',') line.pop_back();
  if (_tutorial) line += _figureChecks.empty() || _figureChecks[0].Passed() ? "; tutorial ok" : "; tutorial FAILED";
  int faults = static_cast<int>(_problems.size());
  for (const auto& f : _figureChecks) faults += static_cast<int>(f._problems.size());
  line += faults == 0 ? "; ok" : "; FAILED (" + std::to_string(faults) + (faults == 1 ? " fault)" : " faults)");
  return line;
}

std::vector<std::string> LevelCheck::FaultLines() const {
  std::vector<std::string> lines;
  for (const auto& p : _problems) lines.push_back("level " + std::to_string(_index) + ": " + p);
  for (const auto& f : _figureChecks)
    for (const auto& p : f._problems)
      lines.push_back("level " + std::to_string(_index) + " figure " + std::to_string(f._index) + " (" +
                      std::string(ToString(f._typeFigure)) + "): " + p);
  return lines;
}

bool ContentCheck::Passed() const {
  if (!_problems.empty()) return false;
  for (const auto& l : _levels)
    if (!l.Passed()) return false;
  return true;
}

std::vector<std::string> ContentCheck::FaultLines() const {
  std::vector<std::string> lines = _problems;
  for (const auto& l : _levels)
    for (auto& line : l.FaultLines()) lines.push_back(std::move(line));
  return lines;
}

ContentCheck CheckContent(const ContentSources& sources) {
  ContentCheck result;
  const auto figures = LoadFigureSet(sources._figures, sources._source, &result._problems);
  const auto scene = LoadPlayScene(sources._playScene, sources._source, &result._problems);
  const auto list = LoadLevelList(sources._levelList, sources._source, &result._problems);
  if (!list) return result;
  if (auto fault = CheckLevelList(sources._levelList, *list)) {
    engine::Log::Error(*fault);
    result._problems.push_back(*fault);
  }
  for (size_t i = 0; i < list->_files.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string& file = list->_files[i];
    LevelCheck check;
    check._index = index;
    check._file = file;
    check._tutorial = index == 0;
    std::optional<LevelData> level;
    if (!figures)
      check._problems.push_back(file + " (level " + std::to_string(index) + "): not checked, the figure kinds did not load");
    else
      level = LoadLevelData(file, index, *figures, sources._source, &check._problems);
    if (level && scene) {
      check = CheckLevel(*level, index, *scene);
    } else if (level) {
      check._name = level->_name;
      check._problems.push_back(file + " (level " + std::to_string(index) + "): not played, the play scene did not load");
    }
    result._levels.push_back(std::move(check));
  }
  return result;
}

}  // namespace kelvano
