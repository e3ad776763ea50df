#pragma once
// A text label in the object's rectangle. The font size is in canvas units, so
// a label keeps its proportions on every screen; the object's scale scales it.
// The label's colour (alpha included) colours the text; with richText on, the
// markup of TextMarkup.h gives spans their own colours, weights and links.
// A text that does not fit its rectangle at fontSize (a word wider than the
// line, or more lines than the height holds) is drawn smaller, down to
// minFontRatio of it, unless shrinkToFit is off.
//
// Labels do not take presses unless raycastTarget is turned on. They are drawn
// upright: a rotation of the object moves the rectangle but not the letters.
#include <memory>
#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMarkup.h"

namespace engine {

class Text : public Graphic {
 public:
  float fontSize = 36;  // canvas units
  TextAlign alignment = TextAlign::Center;
  TextVAlign verticalAlignment = TextVAlign::Middle;
  bool wrap = true;
  bool bold = false;
  bool richText = false;
  bool shrinkToFit = true;
  float minFontRatio = 0.4f;

  Text() { raycastTarget = false; }

  // Every label of the run is drawn this many times its fontSize (a player's
  // larger text), and shrinks to fit from there as it would from its own
  // size; 1 until set, and fresh with each run.
  static float ScaleAll();
  static void SetScaleAll(float scale);

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // The runs of the current text (parsed once per change of text or richText).
  const std::vector<MarkupRun>& Runs() const;

  void Draw(const UiDrawContext& ctx, std::vector<UiItem>& out) override;
  // The item this label draws with the given context; false when nothing would
  // be drawn (no text, fully transparent, or too small to read).
  bool BuildItem(const UiDrawContext& ctx, TextItem& out) const;

  // The laid-out lines as drawn, for the current screen and measurer: the very
  // layout the last frame was drawn with while nothing changed; cached until
  // the text, the rectangle or the font size changes.
  const TextLayout* Layout(glm::vec2 screenSize, ITextMeasurer& measurer) const;

 private:
  std::string text_;
  unsigned version_ = 1;
  mutable unsigned parsedVersion_ = 0;
  mutable bool parsedRich_ = false;
  mutable std::vector<MarkupRun> runs_;

  struct LayoutKey {
    unsigned version = 0;
    glm::vec4 rect{0};
    float fontSize = 0;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = false, bold = false, rich = false, shrink = false;
    float minRatio = 0;
    const ITextMeasurer* measurer = nullptr;
    bool operator==(const LayoutKey&) const = default;
  };
  std::shared_ptr<const TextLayout> LayoutOf(const TextItem& item, ITextMeasurer& measurer) const;

  mutable LayoutKey layoutKey_;
  // Shared with the render lists that drew it, so it is never changed, only replaced.
  mutable std::shared_ptr<const TextLayout> layout_;
};

}  // namespace engine
