#include "game/LevelCheck.h"

#include <algorithm>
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

std::string OneDecimal(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

// Leaves z out, so two points that differ only in depth read the same in a message.
std::string Point(const glm::vec3& p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

// One falling copy on a board of landed copies, moved by the same rules as the
// game's figures, on a plain position instead of a transform.
struct DropCopy final : FigureBody {
  DropCopy(const DropBoard& on, const FigureData& of) : board(&on), base(&of), local(of._partFigures) {}

  std::vector<glm::vec3> Cells() const override { return local; }
  void PlaceCells(const std::vector<glm::vec3>& cells) override {
    for (size_t i = 0; i < local.size() && i < cells.size(); ++i) local[i] = cells[i];
  }
  void Move(const glm::vec3& offset) override { position += offset; }
  bool Fits() const override { return board->Accepts(position, local); }

  AngelTypeEnum angel() const { return turn.angel; }
  std::vector<glm::vec3> WorldCells() const {
    std::vector<glm::vec3> cells;
    for (const auto& l : local) cells.push_back(position + l);
    return cells;
  }

  const DropBoard* board;
  const FigureData* base;
  glm::vec3 position{0.0f};
  std::vector<glm::vec3> local;
  FigureTurn turn;
};

// A duplicate of the base figure under the spawn point: the base figure's x
// and z, the spawn point's height.
DropCopy SpawnCopy(const DropBoard& board, const FigureData& base) {
  DropCopy copy(board, base);
  const glm::vec3& spawn = board.Scene()._spawnPosition;
  const glm::vec3 local(base._position.x - spawn.x, 0.0f, base._position.z - spawn.z);
  copy.position = spawn + local;
  return copy;
}

void TurnCopy(DropCopy& copy) { RotateLeft(copy, copy.turn, copy.base->_default, copy.base->_offsetPositionsList); }
void ForceCopy(DropCopy& copy, AngelTypeEnum angel) { SetAngel(copy, copy.turn, copy.base->_default, angel); }
// False when the step is blocked, which is the landing.
bool FallStep(DropCopy& copy) { return MoveFigure(copy, kFallStep) == MoveResult::Moved; }

bool OnGhost(const DropCopy& copy) {
  std::vector<glm::vec3> ghost;
  for (int i = 0; i < copy.base->BubbleCount(); ++i) ghost.push_back(copy.base->CellWorldPosition(i));
  return CoversGhost(copy.WorldCells(), ghost);
}

// Drops the copy until it lands; returns the number of steps it fell.
int DropDown(DropCopy& copy) {
  int steps = 0;
  // Every step lowers the copy by one, so it reaches the floor within this many.
  const int limit = static_cast<int>(std::fabs(copy.position.y)) + copy.board->Scene()._row + 16;
  while (steps < limit && FallStep(copy)) ++steps;
  return steps;
}

bool InColumn(const DropCopy& copy) {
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

std::string RestText(const FigureCheck& check, const DropCopy& copy) {
  // A figure that looks the same in every state only has a place to get wrong.
  const std::string angel = check._needs.size() == 4 ? "" : "in " + std::string(ToString(copy.angel())) + " ";
  return "comes to rest " + angel + "at " + Point(copy.position) + " instead of on its ghost at " +
         Point(copy.base->_position);
}

// The player's taps: turn until the copy matches its ghost in its own column.
// Empty when it got there, else why it cannot.
struct TapResult {
  int taps = 0;
  bool kicked = false;
  std::string problem;
};
TapResult TapIntoPlace(DropCopy& copy, const FigureCheck& check) {
  TapResult result;
  while (!(Needed(check, copy.angel()) && InColumn(copy))) {
    if (result.taps == 8) {
      result.problem = "never stands in " + NeedsText(check) + " in its own column";
      break;
    }
    const AngelTypeEnum before = copy.angel();
    TurnCopy(copy);
    ++result.taps;
    if (copy.angel() == before) {
      result.problem = "cannot turn out of " + std::string(ToString(before)) + ": the turn fits nowhere";
      break;
    }
    if (!SameVector(copy.turn.movingHelper, glm::vec3(0.0f))) result.kicked = true;
  }
  return result;
}

// How many fall steps a copy spun `spins` times may fall before its taps, and
// still land on its ghost: the last such count, or -1 when even at once it fails.
int LastTapStep(const DropBoard& board, const FigureData& base, const FigureCheck& check, int spins) {
  DropCopy falling = SpawnCopy(board, base);
  for (int i = 0; i < spins; ++i) TurnCopy(falling);
  int last = -1;
  for (int step = 0;; ++step) {
    DropCopy copy = falling;
    if (!TapIntoPlace(copy, check).problem.empty()) break;
    DropDown(copy);
    if (!OnGhost(copy)) break;
    last = step;
    if (!FallStep(falling)) break;
  }
  return last;
}

// The player's way for an ordinary figure: tap at the spawn point until the
// copy matches its ghost in its own column, then let it fall. Measured, the
// same for every spin: the taps it takes, and how long the player may wait.
void PlayFigure(const DropBoard& board, const FigureData& base, FigureCheck& check, DropBoard::Measure measure) {
  float taps = 0;
  for (int spins = kFirstSpins; spins <= kLastSpins && check.Passed(); ++spins) {
    DropCopy copy = SpawnCopy(board, base);
    for (int i = 0; i < spins; ++i) TurnCopy(copy);
    const TapResult tapped = TapIntoPlace(copy, check);
    if (!tapped.problem.empty()) {
      check._problems.push_back("after " + std::to_string(spins) + " spins at the spawn point it " + tapped.problem);
      break;
    }
    taps += static_cast<float>(tapped.taps);
    check._kicked = check._kicked || tapped.kicked;
    check._fallSteps = DropDown(copy);
    if (!OnGhost(copy)) check._problems.push_back(RestText(check, copy));
    if (measure != DropBoard::Measure::Features || tapped.taps == 0 || !check.Passed()) continue;
    const int frames = FramesPerStep(board.Timestep());
    const int last = LastTapStep(board, base, check, spins);
    const int slack = (last + 1) * frames;
    if (check._slackFrames < 0 || slack < check._slackFrames) check._slackFrames = slack;
    // The same copy alone on the board: when it could wait longer there, the
    // landed copies beside its path are what closes the window.
    const DropBoard alone(board.Scene(), board.Timestep());
    if (LastTapStep(alone, base, check, spins) > last) check._overhang = true;
  }
  check._taps = taps / static_cast<float>(kLastSpins - kFirstSpins + 1);
}

// The tutorial's way for the first figure of the first level: no input but the
// one press of the rotate button at the first pause and the hold at the second.
void PlayTutorialFigure(const DropBoard& board, const FigureData& base, FigureCheck& check) {
  if (!check._needs.empty() && !Needed(check, AngelTypeEnum::Angel180))
    check._problems.push_back(
        "the tutorial turns it from Angel90 to Angel180 with its one press, but its ghost needs " + NeedsText(check));
  for (int spins = kFirstSpins; spins <= kLastSpins && check.Passed(); ++spins) {
    DropCopy copy = SpawnCopy(board, base);
    for (int i = 0; i < spins; ++i) TurnCopy(copy);
    ForceCopy(copy, kTutorAngel);
    const std::string start = "after " + std::to_string(spins) + " spins ";
    int step = 1;
    for (; step <= kTutorSecondPauseStep; ++step) {
      if (step == kTutorFirstPauseStep + 1) TurnCopy(copy);  // the player's answer to the first hint
      if (!FallStep(copy)) break;
    }
    if (step <= kTutorSecondPauseStep) {
      check._problems.push_back(start + "it lands on fall step " + std::to_string(step) + ", before the " +
                                (step <= kTutorFirstPauseStep ? "first" : "second") + " tutorial hint");
      break;
    }
    check._fallSteps = kTutorSecondPauseStep + DropDown(copy);
    if (!OnGhost(copy)) {
      check._problems.push_back(start + "the tutorial's answer " + RestText(check, copy));
      break;
    }
  }
  // The hints lead the player through it: one press, no timing to get right.
  check._taps = 1;
}

}  // namespace

float Difficulty(const DifficultyFeatures& f) {
  // Points a player feels, added up. Each copy is a drop to watch, and each
  // turn one more tap to think of. A wall kick counts double: the copy jumps a
  // column when turned and has to be turned on to come back. A copy that must
  // be turned before it slides past landed cells counts three: turning late,
  // as players do, fails there. A short window for the last turn adds up to
  // ten more, from none at two seconds or more to ten with no time at all.
  constexpr float kPerFigure = 1.0f;
  constexpr float kPerRotation = 1.0f;
  constexpr float kPerKick = 2.0f;
  constexpr float kPerOverhang = 3.0f;
  constexpr float kRelaxedFrames = 120.0f;
  constexpr float kTightWindow = 10.0f;
  float points = kPerFigure * static_cast<float>(f._figures) + kPerRotation * f._rotations +
                 kPerKick * static_cast<float>(f._kicks) + kPerOverhang * static_cast<float>(f._overhangs);
  if (f._slackFrames >= 0)
    points += kTightWindow * std::max(0.0f, 1.0f - static_cast<float>(f._slackFrames) / kRelaxedFrames);
  return points;
}

int FramesPerStep(float timestep) {
  // The first frame count whose gathered time is strictly more than the interval.
  int frames = 1;
  while (frames < 100000 && !(static_cast<float>(frames) / 60.0f > timestep)) ++frames;
  return frames;
}

DropBoard::DropBoard(const PlaySceneData& scene, float timestep) : scene_(&scene), timestep_(timestep) {
  base_.Clear(scene._column, scene._row);
  scratch_ = base_;
}

bool DropBoard::Accepts(const glm::vec3& position, const std::vector<glm::vec3>& local) const {
  // The landed cells come first in the board test, so their verdict is known;
  // the copy's cells are marked on the landed grid and taken off again after.
  if (baseVerdict_ != CellVerdict::Next) return baseVerdict_ == CellVerdict::Pass;
  marks_.clear();
  bool accepted = true;
  for (const auto& l : local) {
    const glm::vec3 cell = position + l;
    const CellVerdict verdict = TestCell(scratch_, cell);
    if (verdict == CellVerdict::Next) {
      const BoardSquare s = SquareOf(cell);
      marks_.push_back(static_cast<size_t>(s.x) * static_cast<size_t>(scratch_.row) + static_cast<size_t>(s.y));
      continue;
    }
    accepted = verdict == CellVerdict::Pass;
    break;
  }
  for (size_t at : marks_) scratch_.taken[at] = false;
  return accepted;
}

void DropBoard::LandCells(const std::vector<glm::vec3>& cells) {
  for (const auto& cell : cells) {
    landed_.push_back(cell);
    if (baseVerdict_ == CellVerdict::Next) baseVerdict_ = TestCell(base_, cell);
  }
  scratch_ = base_;
}

void DropBoard::LandGhost(const FigureData& base) {
  std::vector<glm::vec3> cells;
  for (int i = 0; i < base.BubbleCount(); ++i) cells.push_back(base.CellWorldPosition(i));
  LandCells(cells);
}

FigureCheck DropBoard::Try(const FigureData& base, bool tutorial, Measure measure) const {
  FigureCheck check;
  check._typeFigure = base._typeFigure;
  check._cells = base.BubbleCount();
  check._needs = MatchingAngels(base);
  if (check._needs.empty()) {
    check._problems.push_back("its cells match none of the four " + std::string(ToString(check._typeFigure)) +
                              " layouts");
    return check;
  }
  const DropCopy fresh = SpawnCopy(*this, base);
  if (!fresh.Fits()) {
    check._problems.push_back("its copy does not fit at the spawn point " + Point(fresh.position));
    return check;
  }
  if (tutorial)
    PlayTutorialFigure(*this, base, check);
  else
    PlayFigure(*this, base, check, measure);
  return check;
}

FigureCheck DropBoard::Play(const FigureData& base, bool tutorial, Measure measure) {
  FigureCheck check = Try(base, tutorial, measure);
  // A copy that passed came to rest on its ghost's squares after every spin;
  // one that failed leaves its ghost, so the figures after it are still judged.
  LandGhost(base);
  return check;
}

DifficultyFeatures LevelCheck::Features() const {
  DifficultyFeatures f;
  f._figures = _figures;
  for (const auto& fc : _figureChecks) {
    f._rotations += fc._taps;
    if (fc._kicked) ++f._kicks;
    if (fc._overhang) ++f._overhangs;
    if (fc._slackFrames >= 0 && (f._slackFrames < 0 || fc._slackFrames < f._slackFrames))
      f._slackFrames = fc._slackFrames;
  }
  return f;
}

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
  check._timestep = level._baseTimestep;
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

  DropBoard board(scene, level._baseTimestep);
  for (size_t f = 0; f < figures.size(); ++f) {
    FigureCheck& fc = check._figureChecks[f];
    if (!fc.Passed()) {
      board.LandGhost(figures[f]);
      continue;
    }
    FigureCheck played = board.Play(figures[f], check._tutorial && f == 0);
    played._index = fc._index;
    fc = std::move(played);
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
  if (line.back() == ',') line.pop_back();
  const DifficultyFeatures f = Features();
  line += "; difficulty " + OneDecimal(kelvano::Difficulty(f)) + " (figures " + std::to_string(f._figures) +
          ", rotations " + OneDecimal(f._rotations) + ", kicks " + std::to_string(f._kicks) + ", slack " +
          (f._slackFrames < 0 ? std::string("none") : std::to_string(f._slackFrames) + " frames") + ", overhangs " +
          std::to_string(f._overhangs) + ")";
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
