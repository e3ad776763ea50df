/*
 * Keeps a drawing as a grid of palette numbers and carries it from pointer strokes or a typed code
 * to a playable level. While the screen is shown, Update reads the pointer and hands cells to
 * Paint, which changes `_drawing`. Refresh copies the drawing, the chosen colour and the fault
 * marks onto the scene's objects, so code that changes those fields has to call it. Make works on
 * a copy and either plays the result or shows the reason and marks cells.
 */
#include "game/ScreenLevelEditor.h"

#include <algorithm>

#include "game/PlayerLevels.h"
#include "game/ScreenLevelMap.h"
#include "game/ScreenMyLevels.h"
#include "game/OffListLevel.h"
#include "localization/DLocalizationManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UiLayer.h"
#include "platform/services/Services.h"
#include "ui/GUIController.h"
#include "ui/ScreenTextEntry.h"
#include "util/StringParser.h"

namespace kelvano {
namespace {

glm::vec2 EditorScreenSize() { return engine::Engine::Current()->ScreenSize(); }

bool InsideOf(const engine::GameObject* o, const engine::GameObject* root) {
  for (; o; o = o->Parent())
    if (o == root) return true;
  return false;
}

std::string Text(const std::string& key) { return DLocalizationManager::Instance().GetLocalText(key); }

// A link or a code with room to spare; the code's own bound is checked when it is read.
constexpr std::size_t kCodeEntryChars = 4 * kMaxCodeChars;

}  // namespace

// Old listeners go first, so a second run does not make one press act twice. The handlers hold a
// Ref and test it before the call, as a button may outlive the screen.
void ScreenLevelEditor::Awake() {
  engine::Ref<ScreenLevelEditor> self(this);
  auto wire = [self](engine::Ref<engine::Button>& button, auto action) {
    if (auto* b = button.get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, action] {
        if (self) action(*self.get());
      });
    }
  };
  wire(_closeButton, [](ScreenLevelEditor& s) { s.Close(); });
  wire(_clearButton, [](ScreenLevelEditor& s) { s.Clear(); });
  wire(_codeButton, [](ScreenLevelEditor& s) { s.OpenCodeEntry(); });
  wire(_makeButton, [](ScreenLevelEditor& s) { s.Make(); });
  wire(_myLevelsButton, [](ScreenLevelEditor& s) { s.OpenMyLevels(); });
  for (std::size_t i = 0; i < _swatches.size(); ++i) {
    const int colour = static_cast<int>(i);
    wire(_swatches[i], [colour](ScreenLevelEditor& s) { s.ChooseColour(colour); });
  }
}

// Drops a stroke that was cut short when the screen was last hidden. A status line already set
// stays, so a refusal and its marks are still there on return.
void ScreenLevelEditor::OnShow() {
  GUIScreen::OnShow();
  _painting = false;
  if (_status.empty()) ShowStatus(Text("editor_hint"), false);
  Refresh();
}

void ScreenLevelEditor::ShowStatus(const std::string& text, bool fault) {
  _status = text;
  if (auto* label = _statusText.get()) {
    label->SetText(text);
    label->color = fault ? _faultColor : _statusColor;
  }
}

// Index i is row i / kDrawColumns, column i % kDrawColumns: were there 6 columns, mark 8 would be
// row 1, column 2. Refresh passes `_marked` itself, a self-assignment that leaves the vector as it
// is.
void ScreenLevelEditor::Mark(const std::vector<std::pair<int, int>>& cells) {
  _marked = cells;
  for (std::size_t i = 0; i < _marks.size(); ++i)
    if (auto* m = _marks[i].get()) {
      const std::pair<int, int> at{static_cast<int>(i) / kDrawColumns, static_cast<int>(i) % kDrawColumns};
      m->SetActive(std::find(_marked.begin(), _marked.end(), at) != _marked.end());
    }
}

void ScreenLevelEditor::Refresh() {
  const auto& palette = DrawPalette();
  for (std::size_t i = 0; i < _cells.size(); ++i) {
    engine::Image* cell = _cells[i].get();
    if (!cell) continue;
    const std::uint8_t c = _drawing._cells[i / kDrawColumns][i % kDrawColumns];
    // 0 is an empty cell, so colours are shifted by one: a cell of 1 takes palette[0]. A cell
    // value above the palette's size would read past its end.
    cell->color = c == 0 ? _emptyColor : engine::Color{palette[c - 1].r, palette[c - 1].g, palette[c - 1].b, 1};
    cell->shape = c == 0 ? engine::ShapeKind::Rect : engine::ShapeKind::Bubble;
  }
  for (std::size_t i = 0; i < _swatchRings.size(); ++i)
    if (auto* ring = _swatchRings[i].get()) ring->SetActive(static_cast<int>(i) == _colour);
  Mark(_marked);
}

void ScreenLevelEditor::SetDrawing(const Drawing& drawing) {
  _drawing = drawing;
  // Goes before Refresh, which would otherwise show the old drawing's marks again.
  _marked.clear();
  Refresh();
}

void ScreenLevelEditor::ChooseColour(int colour) {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  _colour = std::clamp(colour, 0, kDrawColours);
  Refresh();
}

void ScreenLevelEditor::Clear() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  // Empties the cells but leaves the drawing's name, which Make uses again if it is set.
  _drawing._cells = {};
  _marked.clear();
  ShowStatus(Text("editor_hint"), false);
  Refresh();
}

// On false, `row` and `column` are untouched. A grid without area is refused because the size is
// divided by below.
bool ScreenLevelEditor::CellAt(glm::vec2 screenPoint, int& row, int& column) const {
  if (!_grid) return false;
  const engine::UiRect r = _grid->GetScreenRect(EditorScreenSize());
  if (r.size.x <= 0 || r.size.y <= 0) return false;
  const glm::vec2 local = screenPoint - r.min;
  if (local.x < 0 || local.y < 0 || local.x >= r.size.x || local.y >= r.size.y) return false;
  // With 10 columns over 500 pixels, x = 120 gives 2.4 and so column 2. The clamp catches a
  // product that rounds up to the column count.
  column = std::clamp(static_cast<int>(local.x / r.size.x * kDrawColumns), 0, kDrawColumns - 1);
  // Row 0 is at the top; the screen's y goes up.
  row = std::clamp(kDrawRows - 1 - static_cast<int>(local.y / r.size.y * kDrawRows), 0, kDrawRows - 1);
  return true;
}

glm::vec2 ScreenLevelEditor::CellCentre(int row, int column) const {
  if (!_grid) return {0, 0};
  const engine::UiRect r = _grid->GetScreenRect(EditorScreenSize());
  return {r.min.x + (static_cast<float>(column) + 0.5f) * r.size.x / kDrawColumns,
          r.min.y + (static_cast<float>(kDrawRows - 1 - row) + 0.5f) * r.size.y / kDrawRows};
}

// Expects a row and column inside the grid, as CellAt gives them. A cell that already has the
// stroke's value returns early, so a resting finger neither repeats the sound nor redraws.
void ScreenLevelEditor::Paint(int row, int column) {
  std::uint8_t& cell = _drawing._cells[row][column];
  if (cell == _paintValue) return;
  cell = _paintValue;
  if (_paintAudioClip) engine::Services::Audio().Play(_paintAudioClip);
  // What was marked was about the old drawing.
  if (!_marked.empty()) {
    _marked.clear();
    ShowStatus(Text("editor_hint"), false);
  }
  Refresh();
}

void ScreenLevelEditor::ReadPointer() {
  const engine::InputSnapshot& input = engine::Input::Snapshot();
  int row = 0, column = 0;
  if (input.pointerDown) {
    _painting = false;
    engine::IUiLayer* ui = engine::GetUiLayer();
    engine::GameObject* hit = ui ? ui->Raycast(input.pointer, EditorScreenSize()) : nullptr;
    // Only a press on the grid itself, not on a dialog over it.
    if (_grid && InsideOf(hit, &_grid->gameObject()) && CellAt(input.pointer, row, column)) {
      _painting = true;
      // Read before Paint overwrites it, as it settles the whole stroke. With colour 2 chosen, a
      // press on a 2 makes it a stroke of 0, a press on a 1 a stroke of 2.
      const std::uint8_t under = _drawing._cells[row][column];
      // A press on a cell of the chosen colour takes that colour off, and so
      // does the rest of the stroke.
      _paintValue = _colour == 0 || under == _colour ? 0 : static_cast<std::uint8_t>(_colour);
      _lastRow = row;
      _lastColumn = column;
      Paint(row, column);
    }
  } else if (_painting && input.pointerHeld && CellAt(input.pointer, row, column)) {
    // A quick stroke skips cells between two frames: fill in the line.
    const int steps = std::max(std::abs(row - _lastRow), std::abs(column - _lastColumn));
    // Starts at 1 because the last cell is already painted; with no movement the loop is skipped
    // and nothing is divided by zero. From (2, 1) to (4, 5) the 4 steps paint (3, 2), (3, 3), (4,
    // 4) and (4, 5), as lround takes halves away from zero.
    for (int s = 1; s <= steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      Paint(static_cast<int>(std::lround(_lastRow + (row - _lastRow) * t)),
            static_cast<int>(std::lround(_lastColumn + (column - _lastColumn) * t)));
    }
    // Left alone while the finger is off the grid, so one that comes back still held is joined to
    // the cell it left by a straight line.
    _lastRow = row;
    _lastColumn = column;
  }
  // Comes last, so a press and release within one frame still paints its cell.
  if (input.pointerUp || !input.pointerHeld) _painting = false;
}

void ScreenLevelEditor::Update() {
  if (!IsShowed()) return;
  ReadPointer();
}

void ScreenLevelEditor::OpenCodeEntry() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  ScreenTextEntry* entry = GUIController::Instance().FoundScreen<ScreenTextEntry>();
  if (!entry) return;
  engine::Ref<ScreenLevelEditor> self(this);
  entry->Open(Text("code_entry_title"), "", kCodeEntryChars, Text("code_entry_placeholder"),
              [self](const std::string& code) {
                if (self) self->ImportCode(code);
              });
}

// The drawing is replaced only once the code has decoded; after a refusal the old drawing keeps
// its marks too.
bool ScreenLevelEditor::ImportCode(const std::string& code) {
  CodeFault fault = CodeFault::None;
  const std::optional<Drawing> drawing = DecodeLevelCode(code, &fault);
  if (!drawing) {
    if (_refusedAudioClip) engine::Services::Audio().Play(_refusedAudioClip);
    ShowStatus(Text(CodeFaultKey(fault)), true);
    return false;
  }
  SetDrawing(*drawing);
  ShowStatus(Text("code_loaded"), false);
  return true;
}

bool ScreenLevelEditor::Make() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  // A copy, so that a refusal does not leave the default name on `_drawing`. That name counts one
  // past the kept levels: with 3 kept it is built with 4.
  Drawing drawing = _drawing;
  PlayerLevels& levels = PlayerLevels::Current();
  if (drawing._name.empty())
    drawing._name = SanitizeLevelName(Text("editor_default_name") + " " + std::to_string(levels.Levels().size() + 1));
  LevelGenResult made;
  std::optional<OffListLevel> level = PlayerLevelFromDrawing(drawing, &made);
  if (!level) {
    if (_refusedAudioClip) engine::Services::Audio().Play(_refusedAudioClip);
    ShowStatus(Text(MakeFaultKey(made._fault)), true);
    Mark(made._faultCells);
    engine::Log::Info("Make refused: " + made._error);
    return false;
  }
  switch (levels.Add(level->id, drawing._name)) {
    case PlayerLevels::AddResult::Added:
    case PlayerLevels::AddResult::Known: break;
    // The level still plays; only keeping it waits for room.
    case PlayerLevels::AddResult::Full: engine::Services::Toast().Show(Text("mylevels_full")); break;
    case PlayerLevels::AddResult::Failed: engine::Services::Toast().Show(Text("mylevels_not_saved")); break;
  }
  // Keeps the name given above, so making this drawing again does not number it anew.
  _drawing = drawing;
  engine::Log::Info("Made the level of code " + level->id);
  GUIController::Instance().HideScreen(this);
  // The move has to follow the uses of `level->id` above.
  PlayOffListLevel(std::move(*level));
  return true;
}

void ScreenLevelEditor::OpenMyLevels() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController& gui = GUIController::Instance();
  gui.HideScreen(this);
  if (auto* screen = gui.FoundScreen<ScreenMyLevels>()) gui.ShowScreen(screen, false);
}

void ScreenLevelEditor::Close() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController& gui = GUIController::Instance();
  gui.HideScreen(this);
  if (auto* map = gui.FoundScreen<ScreenLevelMap>()) gui.ShowScreen(map, false);
}

void ScreenLevelEditor::BackButton() { Close(); }

}  // namespace kelvano
