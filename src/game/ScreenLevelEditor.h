#pragma once
// The editor, opened from the level map: the player draws a toy on the
// board's columns with the drawing palette and makes a level of it.
//
// A press on the grid paints the cell under the finger in the chosen colour
// and every cell the finger slides over; a press that starts on a cell of
// that very colour erases instead, and so does the eraser swatch. Make tiles
// the drawing into figures and proves the level as levelgen does: a level
// that can be made goes into My levels and is played at once; one that
// cannot says why in one line and marks the cells at fault. A code typed or
// pasted into the code entry loads its drawing, or says in one line why it
// does not read and leaves the drawing as it was.
#include <string>
#include <vector>

#include "game/PlayerLevelCode.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenLevelEditor : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::RectTransform> _grid;
  std::vector<engine::Ref<engine::Image>> _cells;             // row by row from the top
  std::vector<engine::Ref<engine::GameObject>> _marks;        // over each cell: shown when it is at fault
  std::vector<engine::Ref<engine::Button>> _swatches;         // the eraser, then the palette's colours
  std::vector<engine::Ref<engine::GameObject>> _swatchRings;  // around the chosen one
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _clearButton;
  engine::Ref<engine::Button> _codeButton;
  engine::Ref<engine::Button> _makeButton;
  engine::Ref<engine::Button> _myLevelsButton;
  engine::Ref<engine::Text> _statusText;
  engine::Color _emptyColor{1, 1, 1, 0.35f};
  engine::Color _statusColor{0.2f, 0.13f, 0.33f, 1};
  engine::Color _faultColor{0.85f, 0.15f, 0.2f, 1};
  engine::AudioClip _buttonClickAudioClip;
  engine::AudioClip _paintAudioClip;
  engine::AudioClip _refusedAudioClip;

  void Awake() override;
  void OnShow() override;
  void Update() override;
  void BackButton() override;

  void Close();
  // 0 is the eraser, 1..kDrawColours the palette's colours.
  void ChooseColour(int colour);
  void Clear();
  void OpenCodeEntry();
  // Reads a code into the drawing; false (with the one line) when it does not read.
  bool ImportCode(const std::string& code);
  // Makes and plays the level, or says why not; true when it plays.
  bool Make();
  void OpenMyLevels();
  void SetDrawing(const Drawing& drawing);

  const Drawing& CurrentDrawing() const { return _drawing; }
  int Colour() const { return _colour; }
  const std::string& Status() const { return _status; }
  // The cells marked at fault, as (row, column).
  const std::vector<std::pair<int, int>>& Marked() const { return _marked; }
  // The cell under a screen point (pixels, y up), or false.
  bool CellAt(glm::vec2 screenPoint, int& row, int& column) const;
  // Where a cell's middle is on the screen, in pixels (y up).
  glm::vec2 CellCentre(int row, int column) const;

 private:
  void Paint(int row, int column);
  void Refresh();
  void ShowStatus(const std::string& text, bool fault);
  void Mark(const std::vector<std::pair<int, int>>& cells);
  void ReadPointer();

  Drawing _drawing;
  int _colour = 1;
  bool _painting = false;
  std::uint8_t _paintValue = 0;
  int _lastRow = -1, _lastColumn = -1;
  std::string _status;
  std::vector<std::pair<int, int>> _marked;
};

}  // namespace kelvano
