#include "platform/ui/TextLayout.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/Utf8.h"

namespace engine {
namespace {

constexpr float kFitSlack = 0.01f;  // float noise must not push a fitting word over

struct Piece {
  int run, begin, end;
  float width;
};

// Chinese and Japanese are written without spaces: a line may break between
// any two of their characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||    // radicals, punctuation, kana, ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||    // vertical forms
         (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);    // rarer ideographs
}

// Marks that must not begin a line (closing punctuation, small kana, the
// prolonged sound mark) ...
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kMarks[] = U"、。，．・：；？！）」』】〕〉》〟ーゝゞヽヾ々〻～"
                                       U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                       U"！），．：；？］｝｣,.!?:;)]}%";
  for (char32_t m : kMarks)
    if (m == c && m != 0) return true;
  return false;
}

// ... and marks that must not end one.
bool NoBreakAfter(char32_t c) {
  static constexpr char32_t kMarks[] = U"（「『【〔〈《〝（［｛｢([{";
  for (char32_t m : kMarks)
    if (m == c && m != 0) return true;
  return false;
}

// A run of katakana is mostly one borrowed word (バイブレーション): it is
// kept whole like a Latin word, and the label shrinks before it is cut.
bool IsKatakana(char32_t c) {
  return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool BreakBetween(char32_t before, char32_t after) {
  if (before == 0 || !(IsCjk(before) || IsCjk(after))) return false;
  if (IsKatakana(before) && IsKatakana(after)) return false;
  return !NoBreakBefore(after) && !NoBreakAfter(before);
}

int CodePointLength(std::string_view t, int i, char32_t* cp) {
  char32_t c = 0;
  size_t len = DecodeUtf8(t, static_cast<size_t>(i), c);
  if (len == 0) {
    // Not UTF-8: the byte stands alone.
    *cp = static_cast<unsigned char>(t[i]);
    return 1;
  }
  *cp = c;
  return static_cast<int>(len);
}

class Builder {
 public:
  Builder(const TextItem& item, ITextMeasurer& m, TextLayout& out)
      : item_(item),
        m_(m),
        out_(out),
        // A rectangle under a pixel wide cannot hold a letter: it is not wrapped.
        maxWidth_(item.wrap && item.rect.z >= 1.0f ? item.rect.z : std::numeric_limits<float>::infinity()) {}

  void Run() {
    out_.fontSize = item_.fontSize;
    for (int r = 0; r < static_cast<int>(item_.runs.size()); ++r) {
      const std::string& t = item_.runs[r].text;
      int i = 0, n = static_cast<int>(t.size());
      while (i < n) {
        char c = t[i];
        if (c == '\n') {
          FlushWord();
          pending_.clear();
          EndLine();
          paragraphStart_ = true;
          ++i;
        } else if (c == '\r') {
          FlushWord();
          ++i;
        } else if (c == ' ' || c == '\t') {
          FlushWord();
          int j = i;
          while (j < n && (t[j] == ' ' || t[j] == '\t')) ++j;
          pending_.push_back({r, i, j, Measure(r, i, j)});
          i = j;
        } else {
          // Up to the next space or break; a word may end early between two
          // characters of Chinese or Japanese.
          int start = i;
          while (i < n && t[i] != '\n' && t[i] != '\r' && t[i] != ' ' && t[i] != '\t') {
            char32_t cp;
            int len = CodePointLength(t, i, &cp);
            if (BreakBetween(last_, cp)) {
              if (i > start) word_.push_back({r, start, i, Measure(r, start, i)});
              FlushWord();
              start = i;
            }
            last_ = cp;
            i += len;
          }
          if (i > start) word_.push_back({r, start, i, Measure(r, start, i)});
          continue;
        }
        last_ = 0;
      }
    }
    FlushWord();
    if (lineOpen_) EndLine();
    Place();
  }

 private:
  float Measure(int run, int begin, int end) {
    scratch_.assign(item_.runs[run].text, begin, end - begin);
    return m_.MeasureWidth(scratch_, item_.fontSize, item_.bold || item_.runs[run].bold);
  }

  void Add(int run, int begin, int end, float width) {
    lineOpen_ = true;
    if (!out_.fragments.empty() && out_.fragments.size() > static_cast<size_t>(lineFirst_)) {
      TextFragment& last = out_.fragments.back();
      if (last.run == run && last.end == begin) {
        last.end = end;
        last.width += width;
        x_ += width;
        return;
      }
    }
    TextFragment f;
    f.run = run;
    f.begin = begin;
    f.end = end;
    f.x = x_;
    f.width = width;
    f.line = static_cast<int>(out_.lines.size());
    out_.fragments.push_back(f);
    x_ += width;
  }

  void FlushWord() {
    if (word_.empty()) return;
    float wordWidth = 0;
    for (auto& p : word_) wordWidth += p.width;
    float spaceWidth = 0;
    for (auto& p : pending_) spaceWidth += p.width;

    if (hasWord_ && x_ + spaceWidth + wordWidth > maxWidth_ + kFitSlack) {
      EndLine();
      pending_.clear();
    } else if (hasWord_ || paragraphStart_) {
      for (auto& p : pending_) Add(p.run, p.begin, p.end, p.width);
    }
    pending_.clear();

    if (x_ + wordWidth > maxWidth_ + kFitSlack) {
      BreakWord();
    } else {
      for (auto& p : word_) Add(p.run, p.begin, p.end, p.width);
    }
    hasWord_ = true;
    paragraphStart_ = false;
    word_.clear();
  }

  // A word longer than the line: as many code points per line as fit, at least one.
  void BreakWord() {
    out_.brokeWord = true;
    for (auto& p : word_) {
      const std::string& t = item_.runs[p.run].text;
      int i = p.begin;
      while (i < p.end) {
        char32_t cp;
        int len = CodePointLength(t, i, &cp);
        if (i + len > p.end) len = p.end - i;
        float w = Measure(p.run, i, i + len);
        if (x_ > 0 && x_ + w > maxWidth_ + kFitSlack) EndLine();
        Add(p.run, i, i + len, w);
        hasWord_ = true;
        i += len;
      }
    }
  }

  void EndLine() {
    TextLine line;
    line.width = x_;
    line.firstFragment = lineFirst_;
    line.fragmentCount = static_cast<int>(out_.fragments.size()) - lineFirst_;
    out_.lines.push_back(line);
    lineFirst_ = static_cast<int>(out_.fragments.size());
    x_ = 0;
    hasWord_ = false;
    lineOpen_ = true;  // a break after this line opens the next one
  }

  void Place() {
    float lh = m_.LineHeight(item_.fontSize);
    int n = static_cast<int>(out_.lines.size());
    out_.height = lh * static_cast<float>(n);
    float top = item_.rect.y;
    if (item_.valign == TextVAlign::Middle) top += (item_.rect.w - out_.height) * 0.5f;
    if (item_.valign == TextVAlign::Bottom) top += item_.rect.w - out_.height;
    out_.width = 0;
    for (int i = 0; i < n; ++i) {
      TextLine& line = out_.lines[i];
      line.y = top + lh * static_cast<float>(i);
      line.height = lh;
      line.x = item_.rect.x;
      if (item_.align == TextAlign::Center) line.x += (item_.rect.z - line.width) * 0.5f;
      if (item_.align == TextAlign::Right) line.x += item_.rect.z - line.width;
      if (line.width > out_.width) out_.width = line.width;
      for (int f = line.firstFragment; f < line.firstFragment + line.fragmentCount; ++f) {
        TextFragment& frag = out_.fragments[f];
        frag.x += line.x;
        frag.y = line.y;
        frag.height = lh;
      }
    }
  }

  const TextItem& item_;
  ITextMeasurer& m_;
  TextLayout& out_;
  float maxWidth_;
  float x_ = 0;
  int lineFirst_ = 0;
  bool hasWord_ = false;        // a word sits on the current line
  bool lineOpen_ = false;       // the current line has begun (text or a break)
  bool paragraphStart_ = true;  // leading spaces of a paragraph are kept
  char32_t last_ = 0;           // the code point before, inside a word; 0 after a space
  std::vector<Piece> word_;
  std::vector<Piece> pending_;
  std::string scratch_;
};

}  // namespace

void LayoutText(const TextItem& item, ITextMeasurer& measurer, TextLayout& out) {
  out.Clear();
  Builder(item, measurer, out).Run();
}

bool LayoutFits(const TextItem& item, const TextLayout& layout) {
  if (layout.brokeWord) return false;
  if (item.rect.z >= 1.0f && layout.width > item.rect.z + kFitSlack) return false;
  if (item.rect.w >= 1.0f && layout.height > item.rect.w + kFitSlack) return false;
  return true;
}

void FitText(TextItem& item, ITextMeasurer& measurer, float minFontSize, TextLayout& out) {
  LayoutText(item, measurer, out);
  if (LayoutFits(item, out)) return;
  // Fonts come in whole pixels, so only whole sizes are tried; the largest
  // that fits wins.
  const float size = item.fontSize;
  int lo = std::max(1, static_cast<int>(std::ceil(minFontSize)));
  int hi = static_cast<int>(std::ceil(size)) - 1;
  int best = 0;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    item.fontSize = static_cast<float>(mid);
    LayoutText(item, measurer, out);
    if (LayoutFits(item, out)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (best == 0) best = std::max(1, std::min(static_cast<int>(std::ceil(minFontSize)), static_cast<int>(std::ceil(size))));
  if (item.fontSize != static_cast<float>(best) || out.fontSize != static_cast<float>(best)) {
    item.fontSize = static_cast<float>(best);
    LayoutText(item, measurer, out);
  }
}

std::string_view FragmentText(const TextItem& item, const TextFragment& f) {
  if (f.run < 0 || f.run >= static_cast<int>(item.runs.size())) return {};
  return std::string_view(item.runs[f.run].text).substr(f.begin, f.end - f.begin);
}

const TextFragment* FragmentAt(const TextLayout& layout, glm::vec2 p) {
  for (const auto& f : layout.fragments)
    if (p.x >= f.x && p.x <= f.x + f.width && p.y >= f.y && p.y <= f.y + f.height) return &f;
  return nullptr;
}

}  // namespace engine
