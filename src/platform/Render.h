#pragma once
// What the engine hands the backend each frame: a flat list of shapes and texts
// in screen pixels (origin top-left, y down), world first (already sorted back to
// front), then the interface in drawing order. The backend knows nothing of
// objects or components.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using Color = glm::vec4;  // red, green, blue, alpha in [0, 1]

enum class ShapeKind : unsigned char {
  Rect,         // plain filled quad
  RoundedRect,  // quad with rounded corners (radius in pixels)
  Ellipse,      // ellipse inscribed in the quad
  Block,        // a figure cell or background block: rounded, shaded
  Bubble,       // a pop-it bubble: base colour with highlight and shadow
  Icon,         // an icon the game draws itself, named by `icon`
  Particle,     // a small effect particle
  Outline,      // a rounded ring along the quad's edge, with a soft glow
};

// Four corners of a projected unit square in screen pixels, in the order
// local (-0.5,-0.5), (0.5,-0.5), (0.5,0.5), (-0.5,0.5). A mirrored quad (the toy
// seen from behind) keeps that order, so the backend can tell front from back.
struct Quad {
  glm::vec2 p[4];

  bool operator==(const Quad&) const = default;
};

struct ShapeItem {
  ShapeKind kind = ShapeKind::Rect;
  Quad quad{};
  Color color{1, 1, 1, 1};
  Color highlight{1, 1, 1, 0};  // "_HColor" of a bubble, light side of a block
  Color shadow{0, 0, 0, 0};     // "_SColor" of a bubble, dark side of a block
  float radius = 0;             // corner radius in pixels (RoundedRect, Block)
  float pressed = 0;            // 0 raised .. 1 flat (Bubble)
  float depth = 0;              // view depth, larger is farther (world only)
  std::string icon;             // Icon: "coin", "gear", "bag", "lock", "hand", ...; Bubble: its symbol
  glm::vec4 clip{0};            // interface only: x, y, width, height in pixels it is cut to; no width: not cut

  bool operator==(const ShapeItem&) const = default;
};

enum class TextAlign : unsigned char { Left, Center, Right };
enum class TextVAlign : unsigned char { Top, Middle, Bottom };

struct TextRun {
  std::string text;  // UTF-8
  Color color{1, 1, 1, 1};
  std::string link;  // id of a <link=...> the run belongs to; empty when none
  bool bold = false;  // a <b> span (the whole item may be bold as well)

  bool operator==(const TextRun&) const = default;
};

struct TextLayout;  // platform/ui/TextLayout.h

struct TextItem {
  glm::vec4 rect{0};  // x, y, width, height in pixels
  std::vector<TextRun> runs;
  float fontSize = 32;  // pixel height
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool wrap = true;
  bool bold = false;
  float opacity = 1;
  glm::vec4 clip{0};  // x, y, width, height in pixels the words are cut to; no width: not cut
  // Where every piece of the runs lands, made by the label with the engine's
  // measurer; the backend draws through it, so a tap hits the words as drawn.
  // Null for items made by hand: the backend lays those out itself.
  std::shared_ptr<const TextLayout> layout;

  bool operator==(const TextItem&) const = default;
};

using UiItem = std::variant<ShapeItem, TextItem>;

struct RenderList {
  glm::ivec2 size{720, 1280};
  Color clear{0.1f, 0.1f, 0.15f, 1};
  std::vector<ShapeItem> world;
  std::vector<UiItem> ui;
  void Clear() {
    world.clear();
    ui.clear();
  }
  bool operator==(const RenderList&) const = default;
};

// How far anything moved from `before` to `after`, in pixels: the largest
// shift of a corner, an edge or a size. Negative when the two differ in more
// than placement (colour, shape, text, items come or go): no slow motion then.
float LargestShift(const RenderList& before, const RenderList& after);

// Whether the opaque upright rectangles among `items` that span the target's
// width together paint every pixel of a target of `size`: the world, drawn
// before the interface, cannot be seen then.
bool HidesTarget(const std::vector<UiItem>& items, glm::vec2 size);

// Text layout needs the font; the backend answers, a headless run without fonts
// answers with a fixed-width estimate.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Width in pixels of a UTF-8 string at a pixel height.
  virtual float MeasureWidth(const std::string& text, float fontSize, bool bold) = 0;
  // Distance between two baselines, in pixels.
  virtual float LineHeight(float fontSize) { return fontSize * 1.2f; }
};

class EstimateTextMeasurer : public ITextMeasurer {
 public:
  float MeasureWidth(const std::string& text, float fontSize, bool bold) override;
};

}  // namespace engine
