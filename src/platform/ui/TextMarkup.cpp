/*
 * Splits marked-up text into runs that each have one colour, link and weight. ParseMarkup scans
 * the source once and gathers text in `pending`; each tag goes to ApplyTag, which changes the
 * state for what follows, and text gathered earlier is closed off under the old state. StripMarkup
 * joins the runs of the same parse, so it removes just the tags the parser accepts.
 */
#include "platform/ui/TextMarkup.h"

#include <cctype>

namespace engine {
namespace {

// Folds case byte by byte. The casts matter: tolower is undefined for negative values, which UTF-8
// bytes become where char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes off one matching pair of quotes; a lone or mismatched quote stays part of the value.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

// Colours nest as a stack and bold as a depth, so two opening b tags and one closing leave the
// text bold. Links do not nest: a new one replaces the old, and closing clears it.
struct State {
  std::vector<Color> colors;  // pushed tag colours; empty = the label's colour
  std::string link;
  int bold = 0;
};

// Applies a tag to the state; false when it is not a tag we know (shown as text).
bool ApplyTag(std::string_view tag, State& s, std::string& text) {
  if (tag.empty()) return false;
  if (tag[0] == '#') {
    Color c;
    if (!ParseMarkupColor(tag, c)) return false;
    s.colors.push_back(c);
    return true;
  }
  if (tag[0] == '/') {
    std::string_view name = tag.substr(1);
    if (EqualsNoCase(name, "color")) {
      // A closing tag with nothing to close still counts as known, so it is dropped and not shown.
      if (!s.colors.empty()) s.colors.pop_back();
      return true;
    }
    if (EqualsNoCase(name, "link")) {
      s.link.clear();
      return true;
    }
    if (EqualsNoCase(name, "b")) {
      if (s.bold > 0) --s.bold;
      return true;
    }
    return EqualsNoCase(name, "i") || EqualsNoCase(name, "u") || EqualsNoCase(name, "s");
  }
  size_t eq = tag.find('=');
  std::string_view name = tag.substr(0, eq);
  if (eq == std::string_view::npos) {
    if (EqualsNoCase(name, "b")) {
      ++s.bold;
      return true;
    }
    if (EqualsNoCase(name, "br")) {
      text += '\n';
      return true;
    }
    return EqualsNoCase(name, "i") || EqualsNoCase(name, "u") || EqualsNoCase(name, "s");
  }
  // Split at the first equals sign, so a link value may contain more of them.
  std::string_view value = Unquote(tag.substr(eq + 1));
  if (EqualsNoCase(name, "color")) {
    Color c;
    if (!ParseMarkupColor(value, c)) return false;
    s.colors.push_back(c);
    return true;
  }
  if (EqualsNoCase(name, "link")) {
    s.link.assign(value);
    return true;
  }
  return false;
}

}  // namespace

bool ParseMarkupColor(std::string_view v, Color& out) {
  v = Unquote(v);
  if (!v.empty() && v[0] == '#') {
    std::string_view hex = v.substr(1);
    int digits[8];
    // Checked before the loop, which would otherwise write past digits[8].
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i)
      if ((digits[i] = HexDigit(hex[i])) < 0) return false;
    // Alpha stays 1 when the value has no digits for it.
    float ch[4] = {1, 1, 1, 1};
    if (hex.size() <= 4) {
      // Times 17 doubles the digit: 8 becomes 136, the same as 88 in the long form.
      for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else {
      for (size_t i = 0; i < hex.size() / 2; ++i)
        ch[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
  }
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNames[] = {
      {"black", {0, 0, 0, 1}},          {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},            {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},           {"yellow", {1, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},      {"purple", {0.627f, 0.125f, 0.941f, 1}},
  };
  for (const auto& n : kNames)
    if (EqualsNoCase(v, n.name)) {
      out = n.color;
      return true;
    }
  return false;
}

void ParseMarkup(std::string_view src, std::vector<MarkupRun>& out) {
  out.clear();
  State s;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    MarkupRun run;
    run.hasColor = !s.colors.empty();
    if (run.hasColor) run.color = s.colors.back();
    run.link = s.link;
    run.bold = s.bold > 0;
    // Joins text of equal style to the last run, so a dropped tag such as i in the middle of a
    // word does not split it.
    if (!out.empty()) {
      MarkupRun& last = out.back();
      if (last.hasColor == run.hasColor && (!run.hasColor || last.color == run.color) && last.link == run.link &&
          last.bold == run.bold) {
        last.text += pending;
        pending.clear();
        return;
      }
    }
    run.text = std::move(pending);
    // A moved-from string has unspecified contents, so it is emptied before reuse.
    pending.clear();
    out.push_back(std::move(run));
  };

  size_t i = 0;
  while (i < src.size()) {
    char c = src[i];
    if (c == '<') {
      size_t close = src.find('>', i + 1);
      size_t nextOpen = src.find('<', i + 1);
      // A bracket that meets another opening one before its close is plain text: in "1 < 2"
      // followed by a tag, only the tag is parsed.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
        std::string_view tag = src.substr(i + 1, close - i - 1);
        // A tag changes the state for the text after it, so the text before it
        // is closed off first; <br> only adds to the text.
        State before = s;
        std::string br;
        if (ApplyTag(tag, s, br)) {
          if (!br.empty()) {
            pending += br;
          } else {
            // flush reads `s`, so the old state is put back while the earlier text is closed off.
            State after = s;
            s = before;
            flush();
            s = after;
          }
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown tag adds only its opening bracket here; the rest follows as ordinary characters.
    pending += c;
    ++i;
  }
  flush();
}

std::string StripMarkup(std::string_view source) {
  std::vector<MarkupRun> runs;
  ParseMarkup(source, runs);
  std::string out;
  for (auto& r : runs) out += r.text;
  return out;
}

}  // namespace engine
