/*
 * Turns a label's string into runs, the runs into an item in screen pixels, and that into placed
 * lines for the render list. Draw and Layout share BuildItem and LayoutOf, so a query about the
 * words sees the lines that are drawn. Runs are cached by text version and richText, the lines by
 * a key of what affects their placing. Both caches depend on version_, so text_ must not change
 * without raising it.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/RunContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kSmallestFont = 0.5f;  // pixels; below this a label is mid-scale-effect

struct RunTextScale {
  float scale = 1;
};
}  // namespace

float Text::ScaleAll() { return RunContext::Current().Keep<RunTextScale>().scale; }

// Zero, a negative scale and NaN all fail the test and give 1.
void Text::SetScaleAll(float scale) { RunContext::Current().Keep<RunTextScale>().scale = scale > 0 ? scale : 1.0f; }

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++version_;
}

const std::vector<MarkupRun>& Text::Runs() const {
  // version_ starts at 1 and parsedVersion_ at 0, so the first call always parses. A later parse
  // refills the same vector, so references into it should not be kept across a text change.
  if (parsedVersion_ != version_ || parsedRich_ != richText) {
    if (richText) {
      ParseMarkup(text_, runs_);
    } else {
      runs_.clear();
      if (!text_.empty()) {
        runs_.emplace_back();
        runs_.back().text = text_;
      }
    }
    parsedVersion_ = version_;
    parsedRich_ = richText;
  }
  return runs_;
}

bool Text::BuildItem(const UiDrawContext& ctx, TextItem& out) const {
  const auto& runs = Runs();
  if (runs.empty()) return false;

  glm::vec2 c[4];
  ctx.frame.Corners(c);
  glm::vec2 lo = ctx.ToPixels(c[0]), hi = lo;
  // A rotated frame can have its extremes at any corner, so all four are needed for the upright
  // box that holds the text.
  for (int i = 1; i < 4; ++i) {
    glm::vec2 p = ctx.ToPixels(c[i]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Font size 36 at 2 pixels per unit and a vertical scale of 0.5 gives 36 pixels. Horizontal
  // scale changes the box but not the letters.
  float px = fontSize * ScaleAll() * ctx.pixelsPerUnit * ctx.frame.AxisScale().y;
  // Written as a negation so that a NaN size is turned away as well.
  if (!(px >= kSmallestFont)) return false;

  Color base = color * ctx.tint;
  out.rect = glm::vec4(lo, hi - lo);
  out.fontSize = px;
  out.align = alignment;
  out.valign = verticalAlignment;
  out.wrap = wrap;
  out.bold = bold;
  out.opacity = std::clamp(base.a * ctx.opacity, 0.0f, 1.0f);
  out.runs.resize(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    TextRun& r = out.runs[i];
    r.text = runs[i].text;
    r.link = runs[i].link;
    r.bold = runs[i].bold;
    // The label's alpha is in `opacity`, so a fade reaches coloured spans too.
    r.color = runs[i].hasColor ? runs[i].color * Color(glm::vec3(ctx.tint), 1.0f) : Color(glm::vec3(base), 1.0f);
  }
  return true;
}

void Text::Draw(const UiDrawContext& ctx, std::vector<UiItem>& out) {
  TextItem item;
  // Opacity is tested here and not in BuildItem, so Layout still answers for a label that has
  // faded out.
  if (!BuildItem(ctx, item) || item.opacity < Graphic::kInvisibleAlpha) return;
  static EstimateTextMeasurer estimate;
  item.layout = LayoutOf(item, ctx.measurer ? *ctx.measurer : estimate);
  // The size may have shrunk to fit. It is copied back only after LayoutOf, whose key must hold
  // the size asked for.
  item.fontSize = item.layout->fontSize;
  out.emplace_back(std::move(item));
}

std::shared_ptr<const TextLayout> Text::LayoutOf(const TextItem& item, ITextMeasurer& measurer) const {
  LayoutKey key{version_,  item.rect, item.fontSize, item.align, item.valign, item.wrap,
                item.bold, richText,  shrinkToFit,   minFontRatio, &measurer};
  if (!layout_ || !(key == layoutKey_)) {
    // Colours and opacity play no part in where the words go, so a fade or a
    // tint keeps the layout; the runs' texts come with the version.
    TextItem probe;
    // FitText changes the font size of the item it is given, so it works on a copy.
    probe.rect = item.rect;
    probe.runs = item.runs;
    probe.fontSize = item.fontSize;
    probe.align = item.align;
    probe.valign = item.valign;
    probe.wrap = item.wrap;
    probe.bold = item.bold;
    auto layout = std::make_shared<TextLayout>();
    // At 36 pixels and a ratio of 0.4 the floor is 14.4, which FitText rounds up to 15.
    if (shrinkToFit)
      FitText(probe, measurer, item.fontSize * minFontRatio, *layout);
    else
      LayoutText(probe, measurer, *layout);
    layout_ = std::move(layout);
    layoutKey_ = key;
  }
  return layout_;
}

const TextLayout* Text::Layout(glm::vec2 screenSize, ITextMeasurer& measurer) const {
  UiDrawContext ctx;
  ctx.frame = ui::ComputeFrame(gameObject(), screenSize, nullptr, &ctx.pixelsPerUnit);
  ctx.screenSize = screenSize;
  TextItem probe;
  if (!BuildItem(ctx, probe)) return nullptr;
  // layout_ keeps the result alive; the pointer holds until a call with a different key replaces
  // it.
  return LayoutOf(probe, measurer).get();
}

}  // namespace engine
