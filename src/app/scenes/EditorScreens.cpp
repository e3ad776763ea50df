/*
 * Builds the object trees of the editor, the saved-levels list and the text entry in code, and
 * registers each builder under its screen's name. All three builders work the same way: make the
 * root, lay out the widgets, add the screen component, hand it the widgets it works with, and
 * switch the root on last. Only layout, starting looks and wiring live here; what a tap does is up
 * to the screen classes. Positions are offsets in canvas units from an anchor on the parent, so a
 * negative y counts down from a top anchor.
 */
#include "app/scenes/EditorScreens.h"

#include <string>

#include "game/PlayerLevelCode.h"
#include "game/ScreenLevelEditor.h"
#include "game/ScreenMyLevels.h"
#include "platform/Templates.h"
#include "ui/ScreenTextEntry.h"
#include "ui/UiBuild.h"

namespace kelvano {
namespace {
using namespace ui;
using engine::GameObject;

// The grid fills the width with a cell of this size (canvas units); a
// 640-high phone still has room for the palette and the buttons below it.
constexpr float kCell = 54;
// Both full screens measure their content down from this height, so a change moves the status
// line, the grid and the list rows together.
constexpr float kEditorHeader = 170;
constexpr engine::Color kGridBack{0.20f, 0.13f, 0.33f, 0.18f};
// Used twice for one look: the cells are first painted with it and the screen gets it as
// _emptyColor, so a fresh cell and an erased one match.
constexpr engine::Color kEmptyCell{1, 1, 1, 0.55f};
constexpr engine::Color kFault{0.86f, 0.10f, 0.18f, 1};
// Rows are 150 apart and 136 high, with the first centred at -270. Five end at -938 from the top;
// more would run down towards the page buttons, which hang from the bottom edge.
constexpr int kRowsPerPage = 5;
// What a finger can hit on the smallest phone, notch and all: 44 CSS pixels at
// its scale of 0.44 a canvas unit.
constexpr float kTap = 104;

// The title bar of a full screen, with its close button.
engine::Button& Header(GameObject& root, const std::string& title) {
  // Anchored to both top corners with zero extra width, so the bar is as wide as its parent and
  // 170 high.
  engine::Image& header =
      Panel(root, "Header", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kEditorHeader}}, palette::kSky, 0);
  header.raycastTarget = true;
  // Right of the middle: the left end of the bar holds the screen's second button.
  Label(header.gameObject(), "TitleText", At({0.5f, 1}, {52, -90}, {330, 96}), title, 56, palette::kWhite, true);
  // Returned because each screen wires its own close button. At 104 wide and centred 80 from the
  // right edge, it leaves 28 units free beside it.
  return RoundButton(header.gameObject(), "CloseButton", At({1, 1}, {-80, -90}, {kTap, kTap}), "close", palette::kWarn);
}

GameObject& BuildScreenLevelEditor(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenLevelEditor");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  Panel(root, "Background", Backdrop(), palette::kSky, 0).raycastTarget = true;
  engine::Button& close = Header(root, LocalText("editor_title"));

  engine::Text& status = Label(root, "StatusText", At({0.5f, 1}, {0, -kEditorHeader - 50}, {680, 84}),
                               LocalText("editor_hint"), 32, palette::kInk, true);

  // The grid's size follows the drawing's row and column counts. It hangs from the top while the
  // palette stands on the bottom, so extra rows eat into the space between them.
  const float gridW = kCell * kDrawColumns;
  const float gridH = kCell * kDrawRows;
  // Ten units wider than the grid on each side, which gives it a border. It is a sibling made
  // before the grid, so it lies behind the cells.
  engine::Image& gridBack = Panel(
      root, "GridBack", At({0.5f, 1}, {0, -kEditorHeader - 100 - gridH / 2}, {gridW + 20, gridH + 20}), kGridBack, 18);
  gridBack.raycastTarget = false;
  GameObject& grid = UiNode(root, "Grid", At({0.5f, 1}, {0, -kEditorHeader - 100 - gridH / 2}, {gridW, gridH}));
  // A fully transparent image that exists to take touches. It covers the gaps between cells too,
  // and since cells and marks refuse touches, a finger moving across the drawing stays on this one
  // object.
  engine::Image& gridHit = grid.AddComponent<engine::Image>();
  gridHit.color = {0, 0, 0, 0};
  gridHit.raycastTarget = true;
  std::vector<engine::Ref<engine::Image>> cells;
  std::vector<engine::Ref<GameObject>> marks;
  // Row by row from the top, so cell (r, c) has index r * kDrawColumns + c in both lists. The
  // screen receives them as flat lists, so cells and marks must keep this same order.
  for (int r = 0; r < kDrawRows; ++r)
    for (int c = 0; c < kDrawColumns; ++c) {
      // Cell centres measured from the grid's middle, with y growing upwards. With ten columns,
      // for example, gridW is 540 and column 0 lies at 27 - 270 = -243.
      const glm::vec2 at{(static_cast<float>(c) + 0.5f) * kCell - gridW / 2,
                         gridH / 2 - (static_cast<float>(r) + 0.5f) * kCell};
      engine::Image& cell = Panel(grid, "Cell" + std::to_string(r) + "_" + std::to_string(c),
                                  At({0.5f, 0.5f}, at, {kCell - 6, kCell - 6}), kEmptyCell, 0);
      cell.raycastTarget = false;
      cell.highlight = {1, 1, 1, 0.5f};
      cell.shadow = {0, 0, 0, 0.2f};
      cells.emplace_back(&cell);
      // A fault shows as a red ring with a dot, readable on every colour.
      engine::Image& ring = Panel(cell.gameObject(), "Mark", Fill(-3), kFault, 0);
      ring.shape = engine::ShapeKind::Ellipse;
      ring.raycastTarget = false;
      // The margins nest: the ring reaches 3 beyond the 48-unit cell and is 54 wide, the hole is 9
      // further in at 36, and the dot 14 further in at 8.
      engine::Image& inner = Panel(ring.gameObject(), "Hole", Fill(9), {1, 1, 1, 0.85f}, 0);
      inner.shape = engine::ShapeKind::Ellipse;
      inner.raycastTarget = false;
      Panel(inner.gameObject(), "Dot", Fill(14), kFault, 0).shape = engine::ShapeKind::Ellipse;
      // Marks start hidden. Storing the ring's object is enough, since the hole and the dot are
      // its children and are shown or hidden with it.
      ring.gameObject().SetActive(false);
      marks.emplace_back(&ring.gameObject());
    }

  // The palette: the eraser first, then the colours, in two rows above the
  // buttons, each a fingertip wide on the smallest phone.
  const float swatch = kTap;
  const float pitch = 112;
  const int count = kDrawColours + 1;
  // Rounded up, so an odd count puts the extra swatch in the upper row: nine would split into five
  // and four.
  const int firstRow = (count + 1) / 2;
  std::vector<engine::Ref<engine::Button>> swatches;
  std::vector<engine::Ref<GameObject>> rings;
  const auto& colours = DrawPalette();
  for (int i = 0; i < count; ++i) {
    const int inRow = i < firstRow ? firstRow : count - firstRow;
    const int column = i < firstRow ? i : i - firstRow;
    // Centres each row on its own count: five swatches lie at -224, -112, 0, 112 and 224, four at
    // -168, -56, 56 and 168. The rows are also 112 apart.
    const glm::vec2 at{(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * pitch,
                       i < firstRow ? 298.0f : 186.0f};
    // Made before the swatch at the same spot, so it lies behind and shows as a rim 5 units wide.
    engine::Image& ring =
        Panel(root, "SwatchRing" + std::to_string(i), At({0.5f, 0}, at, {swatch + 10, swatch + 10}), palette::kInk, 0);
    ring.shape = engine::ShapeKind::Ellipse;
    ring.raycastTarget = false;
    rings.emplace_back(&ring.gameObject());
    // Swatch 0 is the eraser, so swatch i takes colour i - 1; DrawPalette() must hold at least
    // kDrawColours entries. Alpha is set to 1 whatever the palette says.
    const engine::Color colour =
        i == 0 ? palette::kWhite : engine::Color{colours[i - 1].r, colours[i - 1].g, colours[i - 1].b, 1};
    engine::Image& body = Panel(root, "Swatch" + std::to_string(i), At({0.5f, 0}, at, {swatch, swatch}), colour, 0);
    body.shape = i == 0 ? engine::ShapeKind::Ellipse : engine::ShapeKind::Bubble;
    body.highlight = {1, 1, 1, 0.5f};
    if (i == 0) Icon(body.gameObject(), "Eraser", Fill(20), "close", palette::kMuted).raycastTarget = false;
    engine::Button& button = body.gameObject().AddComponent<engine::Button>();
    button.transition = engine::Transition::Scale;
    swatches.emplace_back(&button);
  }

  // The three bottom buttons are 20 units apart: -335 to -135, -115 to 85 and 105 to 345. Their
  // tops reach 116, below the lower swatches, which start at 134.
  engine::Button& clear = TextButton(root, "ClearButton", At({0.5f, 0}, {-235, 64}, {200, kTap}),
                                     LocalText("editor_clear"), palette::kMuted, 38);
  engine::Button& code = TextButton(root, "CodeButton", At({0.5f, 0}, {-15, 64}, {200, kTap}), LocalText("editor_code"),
                                    palette::kSun, 38);
  engine::Button& make = TextButton(root, "MakeButton", At({0.5f, 0}, {225, 64}, {240, kTap}), LocalText("editor_make"),
                                    palette::kGood, 44);
  // A child of the root, not of the bar, and made after it, so it lies on top of the bar's left
  // end.
  engine::Button& mine = TextButton(root, "MyLevelsButton", At({0, 1}, {130, -90}, {210, kTap}),
                                    LocalText("mylevels_title"), palette::kPrimary, 30);

  ScreenLevelEditor& screen = root.AddComponent<ScreenLevelEditor>();
  screen.guiLayer = ScreenLayer::Popup;
  screen.appearEffect = GUIScreen::EffectType::Alpha;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen._grid = &engine::RectTransform::Of(grid);
  screen._cells = cells;
  screen._marks = marks;
  screen._swatches = swatches;
  screen._swatchRings = rings;
  screen._closeButton = &close;
  screen._clearButton = &clear;
  screen._codeButton = &code;
  screen._makeButton = &make;
  screen._myLevelsButton = &mine;
  screen._statusText = &status;
  // The same constants that painted the cells and marks above, so what the screen repaints agrees
  // with what was built.
  screen._emptyColor = kEmptyCell;
  screen._statusColor = palette::kInk;
  screen._faultColor = kFault;
  screen._buttonClickAudioClip = kClick;
  screen._paintAudioClip = engine::AudioClip{"bubble_pop_1"};
  screen._refusedAudioClip = engine::AudioClip{"level_defeat"};
  // Last on purpose: the screen should wake with its references, colours and sounds already set.
  root.SetActive(true);
  return root;
}

GameObject& BuildScreenMyLevels(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenMyLevels");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  Panel(root, "Background", Backdrop(), palette::kSky, 0).raycastTarget = true;
  engine::Button& close = Header(root, LocalText("mylevels_title"));

  std::vector<ScreenMyLevels::Row> rows;
  for (int r = 0; r < kRowsPerPage; ++r) {
    // Row centres, counted down from the top: row 0 at -270, row 4 at -870.
    const float y = -kEditorHeader - 100 - static_cast<float>(r) * 150;
    engine::Image& card =
        Panel(root, "Row" + std::to_string(r), At({0.5f, 1}, {0, y}, {696, 136}), palette::kPanel, 30);
    GameObject& o = card.gameObject();
    ScreenMyLevels::Row row;
    row._root = &o;
    // The name is the play button: the biggest thing to tap.
    engine::Image& play = Panel(o, "PlayButton", At({0, 0.5f}, {160, 0}, {290, kTap}), palette::kGood, kTap / 2);
    // The name is empty until the screen fills the row. It refuses touches so that a tap on the
    // text still reaches the play button under it.
    row._nameText = &Label(play.gameObject(), "NameText", Fill(10), "", 34, InkOn(palette::kGood), true);
    row._nameText->raycastTarget = false;
    row._playButton = &play.gameObject().AddComponent<engine::Button>();
    row._playButton->transition = engine::Transition::Scale;
    // Makes one of the card's three side buttons, 122 wide. With the play button ending at 305,
    // they span 315 to 437, 444 to 566 and 571 to 693 of the card's 696, so a wider button or
    // another one needs a new layout.
    auto small = [&](const char* name, float x, const std::string& text, engine::Color colour) {
      return &TextButton(o, name, At({0, 0.5f}, {x, 0}, {122, kTap}), text, colour, 28);
    };
    row._renameButton = small("RenameButton", 376, LocalText("mylevels_rename"), palette::kSun);
    row._shareButton = small("ShareButton", 505, LocalText("mylevels_share"), palette::kSky);
    engine::Button* remove = small("DeleteButton", 632, LocalText("mylevels_delete"), palette::kWarn);
    row._deleteButton = remove;
    // The label is found by its child name "Text", so the screen can reach the wording as well as
    // the button. If no child has that name, _deleteText is left as it was, without any error.
    if (GameObject* label = remove->gameObject().FindChild("Text"))
      row._deleteText = label->GetComponent<engine::Text>();
    rows.push_back(row);
  }
  // Under the rows' place, over the page buttons: it invites a first drawing.
  engine::Text& empty = Label(root, "EmptyText", At({0.5f, 0}, {0, 220}, {600, 120}), LocalText("mylevels_empty"), 44,
                              palette::kInk, true);
  empty.gameObject().SetActive(false);
  engine::Button& previous =
      RoundButton(root, "PreviousButton", At({0.5f, 0}, {-250, 80}, {kTap, kTap}), "<", palette::kPrimary, true);
  engine::Button& next =
      RoundButton(root, "NextButton", At({0.5f, 0}, {250, 80}, {kTap, kTap}), ">", palette::kPrimary, true);
  engine::Text& page = Label(root, "PageText", At({0.5f, 0}, {0, 80}, {240, 80}), "", 40, palette::kInk, true);
  // Same place and size as the editor's MyLevelsButton, so the buttons that link the two screens
  // sit under the same finger.
  engine::Button& draw =
      TextButton(root, "DrawButton", At({0, 1}, {130, -90}, {210, kTap}), LocalText("map_draw"), palette::kGood, 34);

  ScreenMyLevels& screen = root.AddComponent<ScreenMyLevels>();
  screen.guiLayer = ScreenLayer::Popup;
  screen.appearEffect = GUIScreen::EffectType::Alpha;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen._rows = rows;
  screen._pageText = &page;
  screen._emptyText = &empty;
  screen._previousButton = &previous;
  screen._nextButton = &next;
  screen._closeButton = &close;
  screen._drawButton = &draw;
  screen._buttonClickAudioClip = kClick;
  root.SetActive(true);
  return root;
}

GameObject& BuildScreenTextEntry(GameObject* parent) {
  GameObject& root = ScreenRoot(parent, "ScreenTextEntry");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  Shade(root);
  // High on the screen: a phone's keyboard comes up over the lower half.
  engine::Image& panel = Panel(root, "Panel", At({0.5f, 1}, {0, -360}, {660, 420}), palette::kPanel, 48);
  GameObject& p = panel.gameObject();
  // The title, field and placeholder texts start empty, since one entry screen serves different
  // questions.
  engine::Text& title = Label(p, "TitleText", At({0.5f, 1}, {0, -70}, {600, 90}), "", 46, palette::kInk, true);
  engine::Image& field = Panel(p, "Field", At({0.5f, 0.5f}, {0, 10}, {600, kTap}), palette::kWhite, 24);
  engine::Text& text = Label(field.gameObject(), "FieldText", Fill(14), "", 40, palette::kInk, false);
  text.raycastTarget = false;
  // Fills the same rectangle as the field text, so the two would print over each other if both had
  // words.
  engine::Text& placeholder = Label(field.gameObject(), "PlaceholderText", Fill(14), "", 34, palette::kMuted, false);
  placeholder.raycastTarget = false;
  // The whole field is the button; its two labels refuse touches so a tap anywhere in it counts.
  // No transition, so it keeps still like an input box when pressed.
  engine::Button& fieldButton = field.gameObject().AddComponent<engine::Button>();
  fieldButton.transition = engine::Transition::None;
  engine::Button& cancel = TextButton(p, "CancelButton", At({0.5f, 0}, {-150, 80}, {260, kTap}),
                                      LocalText("entry_cancel"), palette::kMuted, 42);
  engine::Button& ok =
      TextButton(p, "OkButton", At({0.5f, 0}, {150, 80}, {260, kTap}), LocalText("entry_ok"), palette::kGood, 42);

  ScreenTextEntry& screen = root.AddComponent<ScreenTextEntry>();
  screen.guiLayer = ScreenLayer::Message;
  screen.appearEffect = GUIScreen::EffectType::Alpha;
  screen.fadeEffect = GUIScreen::EffectType::Alpha;
  screen.canvasGroup = &group;
  screen._titleText = &title;
  screen._fieldText = &text;
  screen._placeholderText = &placeholder;
  screen._fieldButton = &fieldButton;
  screen._okButton = &ok;
  screen._cancelButton = &cancel;
  screen._buttonClickAudioClip = kClick;
  root.SetActive(true);
  return root;
}

}  // namespace

// Must run before anything creates these screens by name. The strings have to match the entries in
// the game scene's list of screen templates; nothing is built until a template is asked for.
void RegisterEditorScreenTemplates() {
  engine::Templates::Register("ScreenLevelEditor", BuildScreenLevelEditor);
  engine::Templates::Register("ScreenMyLevels", BuildScreenMyLevels);
  engine::Templates::Register("ScreenTextEntry", BuildScreenTextEntry);
}

}  // namespace kelvano
