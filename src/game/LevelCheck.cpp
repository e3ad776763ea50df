/*
 * Proves levels winnable by playing them on a simulated board. CheckContent loads the shared files
 * and then the levels, and hands those that loaded to CheckLevel. That first tests each figure's
 * target cells on their own, then drops the figures in order into one Simulation, whose list of
 * landed cells grows from figure to figure, so the order of play matters. Faults are gathered as
 * text in the check records, and a record passes while its lists are empty. Line and FaultLines
 * turn the records into a report.
 */
#include "game/LevelCheck.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"

namespace kelvano {
namespace {

// The tutorial pauses after the fall step that takes its countdown below zero,
// and again once the countdown from the player's answer runs out.
constexpr int kTutorFirstPauseStep = static_cast<int>(kTutorCountdown) + 1;
// Counted from the start of the fall, not from the first pause: with five steps to the first pause
// and three more after the answer, this is 8.
constexpr int kTutorSecondPauseStep = kTutorFirstPauseStep + static_cast<int>(kTutorResume) + 1;

// Whole numbers print without decimals, so 2.0 gives "2" and 0.5 gives "0.5". The size test keeps
// the cast to an integer in range; infinities and NaN fall through to "%g".
std::string Num(float v) {
  if (v == std::floor(v) && std::fabs(v) < 1.0e6f) return std::to_string(static_cast<long long>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Leaves z out, so two points that differ only in depth read the same in a message.
std::string Point(const glm::vec3& p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

// One falling copy on a board of landed copies, moved by the same rules as the
// game's figures, on a plain position instead of a transform.
class Simulation {
 public:
  // Holds plain pointers to the simulation and the base figure, so both must outlive the copy.
  // Copying the struct is a snapshot of position, cells and turn state that still tests against
  // the same board.
  struct Copy final : FigureBody {
    Copy(const Simulation& on, const FigureData& of) : sim(&on), base(&of), local(of._partFigures) {}

    std::vector<glm::vec3> Cells() const override { return local; }
    // Overwrites cells in place up to the shorter of the two lists. The cell count never changes,
    // and cells without a counterpart stay where they were.
    void PlaceCells(const std::vector<glm::vec3>& cells) override {
      for (size_t i = 0; i < local.size() && i < cells.size(); ++i) local[i] = cells[i];
    }
    void Move(const glm::vec3& offset) override { position += offset; }
    // The answer depends on what has landed in the simulation so far, so the same pose can fit for
    // one figure and not for a later one.
    bool Fits() const override { return sim->Test(*this); }

    AngelTypeEnum angel() const { return turn.angel; }
    std::vector<glm::vec3> WorldCells() const {
      std::vector<glm::vec3> cells;
      for (const auto& l : local) cells.push_back(position + l);
      return cells;
    }

    const Simulation* sim;
    const FigureData* base;
    glm::vec3 position{0.0f};
    std::vector<glm::vec3> local;
    FigureTurn turn;
  };

  explicit Simulation(const PlaySceneData& scene) : scene_(scene) {}

  // A duplicate of the base figure under the spawn point: the base figure's x
  // and z, the spawn point's height.
  Copy Spawn(const FigureData& base) const {
    // With the spawn point at (4, 20, 0) and a base figure at (2, 3, 0), local is (-2, 0, 0) and
    // the copy starts at (2, 20, 0). It is thus already in its own column and still in the base
    // figure's pose.
    Copy copy(*this, base);
    const glm::vec3& spawn = scene_._spawnPosition;
    const glm::vec3 local(base._position.x - spawn.x, 0.0f, base._position.z - spawn.z);
    copy.position = spawn + local;
    return copy;
  }

  // Judges the landed cells and the copy's cells together as one list. It works on a duplicate of
  // landed_, so a trial leaves the board unchanged; only Land and LandGhost add to it.
  bool Test(const Copy& copy) const {
    std::vector<glm::vec3> cells = landed_;
    for (const auto& cell : copy.WorldCells()) cells.push_back(cell);
    return BoardAccepts(cells, scene_._column, scene_._row);
  }

  static void Turn(Copy& copy) { RotateLeft(copy, copy.turn, copy.base->_default, copy.base->_offsetPositionsList); }
  // Unlike Turn, this passes no kick offsets: the state is set outright rather than reached by a
  // player's rotation.
  static void Force(Copy& copy, AngelTypeEnum angel) { SetAngel(copy, copy.turn, copy.base->_default, angel); }
  // False when the step is blocked, which is the landing.
  static bool FallStep(Copy& copy) { return MoveFigure(copy, kFallStep) == MoveResult::Moved; }

  static bool CheckSuccess(const Copy& copy) {
    std::vector<glm::vec3> ghost;
    for (int i = 0; i < copy.base->BubbleCount(); ++i) ghost.push_back(copy.base->CellWorldPosition(i));
    return CoversGhost(copy.WorldCells(), ghost);
  }

  // Drops the copy until it lands; returns the number of steps it fell.
  int Drop(Copy& copy) const {
    // The blocked step is not counted, so a copy already resting returns 0. The limit only keeps
    // the loop finite: a start height of 20 on 150 rows allows 20 + 150 + 16 = 186 steps.
    int steps = 0;
    // Every step lowers the copy by one, so it reaches the floor within this many.
    const int limit = static_cast<int>(std::fabs(copy.position.y)) + scene_._row + 16;
    while (steps < limit && FallStep(copy)) ++steps;
    return steps;
  }

  void Land(const Copy& copy) {
    for (const auto& cell : copy.WorldCells()) landed_.push_back(cell);
  }
  // Puts the figure's target cells on the board instead of a played copy. Figures after a failed
  // one then meet the board they were designed for, and one fault doesn't drag false ones behind
  // it.
  void LandGhost(const FigureData& base) {
    for (size_t i = 0; i < base._partFigures.size(); ++i) landed_.push_back(base.CellWorldPosition(static_cast<int>(i)));
  }

 private:
  // Kept by reference, so the scene record must outlive the simulation.
  const PlaySceneData& scene_;
  std::vector<glm::vec3> landed_;
};

// Height is zeroed on both sides, so only x and z count. The test is needed beside the rotation
// state because a kick during a turn can shift the copy sideways.
bool InColumn(const Simulation::Copy& copy) {
  return SameVector(glm::vec3(copy.position.x, 0.0f, copy.position.z),
                    glm::vec3(copy.base->_position.x, 0.0f, copy.base->_position.z));
}

bool Needed(const FigureCheck& check, AngelTypeEnum angel) {
  for (auto a : check._needs)
    if (a == angel) return true;
  return false;
}

// Gives "none", "any" when all four states fit, or a list such as "Angel0/Angel180".
std::string NeedsText(const FigureCheck& check) {
  if (check._needs.empty()) return "none";
  if (check._needs.size() == 4) return "any";
  std::string text;
  for (auto a : check._needs) text += (text.empty() ? "" : "/") + std::string(ToString(a));
  return text;
}

std::string RestText(const FigureCheck& check, const Simulation::Copy& copy) {
  // A figure that looks the same in every state only has a place to get wrong.
  const std::string angel = check._needs.size() == 4 ? "" : "in " + std::string(ToString(copy.angel())) + " ";
  return "comes to rest " + angel + "at " + Point(copy.position) + " instead of on its ghost at " +
         Point(copy.base->_position);
}

// The player's way for an ordinary figure: tap at the spawn point until the
// copy matches its ghost in its own column, then let it fall.
void PlayFigure(Simulation& sim, const FigureData& base, FigureCheck& check) {
  // Keeps the copy from the first spin count played; it stands for the others when the figure
  // lands. The loop stops at the first spin count that raises a problem, so a figure gets one such
  // fault rather than one per spin count.
  std::optional<Simulation::Copy> result;
  for (int spins = kFirstSpins; spins <= kLastSpins && check.Passed(); ++spins) {
    Simulation::Copy copy = sim.Spawn(base);
    for (int i = 0; i < spins; ++i) Simulation::Turn(copy);
    const std::string start = "after " + std::to_string(spins) + " spins at the spawn point it ";
    // The state and the column must both match before the drop, and no tap is made when they
    // already do.
    for (int taps = 0; !(Needed(check, copy.angel()) && InColumn(copy)); ++taps) {
      // Eight taps is twice the number of rotation states. A second round is worth trying because
      // kicks may bring the same state back at another position.
      if (taps == 8) {
        check._problems.push_back(start + "never stands in " + NeedsText(check) + " in its own column");
        break;
      }
      const AngelTypeEnum before = copy.angel();
      Simulation::Turn(copy);
      // An unchanged state means the turn was refused, so further taps are not tried.
      if (copy.angel() == before) {
        check._problems.push_back(start + "cannot turn out of " + std::string(ToString(before)) +
                                  ": the turn fits nowhere");
        break;
      }
    }
    // The breaks above leave only the tap loop. This one ends the spin loop, so a copy that never
    // got into position is not dropped.
    if (!check.Passed()) break;
    check._fallSteps = sim.Drop(copy);
    if (!Simulation::CheckSuccess(copy)) check._problems.push_back(RestText(check, copy));
    if (!result) result = copy;
  }
  // The result is stored even when the copy missed its ghost, hence the test of Passed as well.
  // Whichever branch runs, the figure leaves cells on the board for the next one.
  if (check.Passed() && result)
    sim.Land(*result);
  else
    sim.LandGhost(base);
}

// The tutorial's way for the first figure of the first level: no input but the
// one press of the rotate button at the first pause and the hold at the second.
void PlayTutorialFigure(Simulation& sim, const FigureData& base, FigureCheck& check) {
  // A problem added here also keeps the loop below from running, since its condition asks for
  // Passed.
  if (!check._needs.empty() && !Needed(check, AngelTypeEnum::Angel180))
    check._problems.push_back("the tutorial turns it from Angel90 to Angel180 with its one press, but its ghost needs " +
                              NeedsText(check));
  std::optional<Simulation::Copy> result;
  for (int spins = kFirstSpins; spins <= kLastSpins && check.Passed(); ++spins) {
    Simulation::Copy copy = sim.Spawn(base);
    for (int i = 0; i < spins; ++i) Simulation::Turn(copy);
    // Comes after the spins, so the state they ended in doesn't matter, though any sideways shift
    // they caused is still there.
    Simulation::Force(copy, kTutorAngel);
    const std::string start = "after " + std::to_string(spins) + " spins ";
    int step = 1;
    // With pauses after steps 5 and 8, the copy falls five steps, turns once before the sixth and
    // falls on through the eighth. A break leaves step at the number of the blocked step; a full
    // run ends with step at 9.
    for (; step <= kTutorSecondPauseStep; ++step) {
      if (step == kTutorFirstPauseStep + 1) Simulation::Turn(copy);  // the player's answer to the first hint
      if (!Simulation::FallStep(copy)) break;
    }
    // Only a blocked step leaves the counter in this range. With the same numbers, landing on step
    // 5 is reported as before the first hint, and on steps 6 to 8 as before the second.
    if (step <= kTutorSecondPauseStep) {
      check._problems.push_back(start + "it lands on fall step " + std::to_string(step) + ", before the " +
                                (step <= kTutorFirstPauseStep ? "first" : "second") + " tutorial hint");
      break;
    }
    // The steps up to the second pause are already done, so the held fall is added to them: 8 and
    // then 10 more give 18.
    check._fallSteps = kTutorSecondPauseStep + sim.Drop(copy);
    if (!Simulation::CheckSuccess(copy)) {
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

// Cell order doesn't matter, only the positions: cells (0,0), (1,0) match a layout listing (1,0),
// (0,0). Equal sizes plus one unused partner per cell make the two sets equal, and the used flags
// stop duplicate cells from sharing a partner. A shape that looks alike in several states returns
// them all; an empty result means no state can cover the ghost.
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

  // Returns without any figure checks, which is what makes Line use its short form.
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
      // On a board of 8 columns, x must be 0 to 7. A cell off the board is reported and not
      // recorded as an owner, so it can't also raise a sharing fault.
      const BoardSquare s = SquareOf(world);
      if (s.x < 0 || s.x >= scene._column || s.y < 0 || s.y >= scene._row) {
        fc._problems.push_back("cell " + std::to_string(c) + " at " + Point(world) + " lies off the board");
        continue;
      }
      // Owners include earlier cells of the same figure, so a figure overlapping itself is caught
      // too. The fault goes to the later figure and names the first owner found.
      for (const auto& o : owners) {
        if (o.square.x == s.x && o.square.y == s.y) {
          fc._problems.push_back("cell " + std::to_string(c) + " shares square " + Point(world) +
                                 " with figure " + std::to_string(o.figure));
          break;
        }
      }
      owners.push_back({static_cast<int>(f), s});
    }
    // Added in falling order, one per figure, because the second pass looks the checks up by the
    // same index.
    check._figureChecks.push_back(std::move(fc));
  }

  // Play starts only after all target cells have been examined, and runs in falling order because
  // each copy lands on what the earlier ones left.
  Simulation sim(scene);
  for (size_t f = 0; f < figures.size(); ++f) {
    FigureCheck& fc = check._figureChecks[f];
    if (!fc.Passed()) {
      sim.LandGhost(figures[f]);
      continue;
    }
    Simulation::Copy fresh = sim.Spawn(figures[f]);
    // Tests the unturned copy first, so a blocked spawn point is reported as such and not as a
    // turn that fits nowhere.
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
  // Problems without figure checks mean the level was never played, so the counts and rotations
  // would say nothing. The first problem is shown instead.
  if (!_problems.empty() && _figureChecks.empty()) {
    std::string why = _problems.front();
    // The line already names the level and file, so whichever of the two known message openings is
    // present is cut off to avoid saying it twice.
    for (const std::string& prefix :
         {MalformedLevelPrefix(_file, _index), _file + " (level " + std::to_string(_index) + "): "})
      if (why.rfind(prefix, 0) == 0) {
        why = why.substr(prefix.size());
        break;
      }
    return line + ": " + why + "; FAILED";
  }
  line += ": " + std::to_string(_figures) + (_figures == 1 ? " figure, " : " figures, ") +
          std::to_string(_bubbles) + (_bubbles == 1 ? " bubble, " : " bubbles, ") +
          std::to_string(Pops()) + " pops; rotations:";
  for (const auto& f : _figureChecks) line += " " + std::string(ToString(f._typeFigure)) + " " + NeedsText(f) + ",";
  // Drops the comma after the last figure. With no figures the line ends in the colon of
  // "rotations:" and is left alone.
  if (line.back() == ',') line.pop_back();
  if (_tutorial) line += _figureChecks.empty() || _figureChecks[0].Passed() ? "; tutorial ok" : "; tutorial FAILED";
  // Adds level faults and figure faults, so the number equals the count of lines FaultLines
  // returns.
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

// Load problems of the shared files come first, followed by the levels in play order.
std::vector<std::string> ContentCheck::FaultLines() const {
  std::vector<std::string> lines = _problems;
  for (const auto& l : _levels)
    for (auto& line : l.FaultLines()) lines.push_back(std::move(line));
  return lines;
}

ContentCheck CheckContent(const ContentSources& sources) {
  ContentCheck result;
  // All three files are loaded before any result is tested, so one run reports the faults of each.
  // Only a missing list ends the check early, as there are then no levels to name.
  const auto figures = LoadFigureSet(sources._figures, sources._source, &result._problems);
  const auto scene = LoadPlayScene(sources._playScene, sources._source, &result._problems);
  const auto list = LoadLevelList(sources._levelList, sources._source, &result._problems);
  if (!list) return result;
  // A list that loads but breaks its rules is logged and recorded here, and its levels are still
  // checked.
  if (auto fault = CheckLevelList(sources._levelList, *list)) {
    engine::Log::Error(*fault);
    result._problems.push_back(*fault);
  }
  for (size_t i = 0; i < list->_files.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string& file = list->_files[i];
    // A stub that already names the level, so a file that can't be loaded or played still gets an
    // identified entry in the report.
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
      // Replaces the whole stub; CheckLevel fills in the index, file and tutorial flag again
      // itself.
      check = CheckLevel(*level, index, *scene);
    } else if (level) {
      check._name = level->_name;
      check._problems.push_back(file + " (level " + std::to_string(index) + "): not played, the play scene did not load");
    }
    // Runs for failed levels too, so positions in the result match the indices in the list.
    result._levels.push_back(std::move(check));
  }
  return result;
}

}  // namespace kelvano
