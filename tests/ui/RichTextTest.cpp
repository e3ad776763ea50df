/*
 * Checks text from markup to tap: parsing a source string into runs, laying runs out into lines,
 * shrinking a label's text to fit, and finding the link under a point. The parser and layout tests
 * call ParseMarkup() and LayoutText() directly, while the label and link tests go through a
 * canvas. Expected positions rest on the estimating measurer, which gives letters one fixed width,
 * so line breaks can be worked out by counting. A link travels from the parsed run to the
 * fragments drawn from it, and the link tests check that a point on such a fragment leads back to
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiTestSupport.h"

using namespace engine;

namespace {

// Expected form of a MarkupRun, with the colour as text so that cases stay short and a mismatch is
// easy to read.
struct Run {
  std::string text;
  std::string colour;  // "" = the label's colour, else "#rrggbbaa"
  std::string link;
  bool bold = false;
};

std::string Hex(Color c) {
  char buf[16];
  // Adds a half before the cast cuts off the fraction, so a channel stored as 153 / 255 comes back
  // as 153 even if the float product lands just below it. Channels must lie in 0..1 to print as
  // two digits.
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

struct MarkupCase {
  const char* source;
  std::vector<Run> runs;
};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, ParsesIntoRuns) {
  std::vector<MarkupRun> runs;
  ParseMarkup(GetParam().source, runs);
  const auto& expected = GetParam().runs;
  // Stops here on a count mismatch, as the loop indexes both lists with the same i.
  ASSERT_EQ(runs.size(), expected.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, expected[i].text);
    // A run without its own colour compares as an empty string, which keeps it apart from a run
    // explicitly coloured white.
    EXPECT_EQ(runs[i].hasColor ? Hex(runs[i].color) : "", expected[i].colour);
    EXPECT_EQ(runs[i].link, expected[i].link);
    EXPECT_EQ(runs[i].bold, expected[i].bold);
  }
}

// Closing a colour goes back to the enclosing one, so c is red again after the green b. Short
// colours double each digit, so 0f08 gives 00ff0088, and a missing alpha reads as ff. A tag with
// an unknown name or a bad colour stays in the text as typed, while a stray closing colour or link
// tag vanishes. The i tag is dropped without splitting the run, which leaves the space and c
// joined. An empty source gives no runs.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupTest,
    ::testing::Values(
        MarkupCase{"<#ff0000>red</color> plain <link=policy>Privacy</link>",
                   {{"red", "#ff0000ff", ""}, {" plain ", "", ""}, {"Privacy", "", "policy"}}},
        // The policy window's main text.
        MarkupCase{"Read it <link=https://example.org/p?a=1&b=2><#0099ff>Privacy Policy</color></link>",
                   {{"Read it ", "", ""}, {"Privacy Policy", "#0099ffff", "https://example.org/p?a=1&b=2"}}},
        MarkupCase{"<color=#00FF00>g</color><color=\"#0000ff80\">b</color><color=red>r",
                   {{"g", "#00ff00ff", ""}, {"b", "#0000ff80", ""}, {"r", "#ff0000ff", ""}}},
        MarkupCase{"<#f00>a<#0f08>b</color>c</color>d",
                   {{"a", "#ff0000ff", ""}, {"b", "#00ff0088", ""}, {"c", "#ff0000ff", ""}, {"d", "", ""}}},
        MarkupCase{"<link=\"x\">a</link><link=y>b</link>", {{"a", "", "x"}, {"b", "", "y"}}},
        MarkupCase{"a <b>bold</b> <i>c</i>", {{"a ", "", ""}, {"bold", "", "", true}, {" c", "", ""}}},
        MarkupCase{"line<br>next", {{"line\nnext", "", ""}}},
        MarkupCase{"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", "", ""}}},
        MarkupCase{"<unknown>x <#12>y <color=#zzzzzz>z", {{"<unknown>x <#12>y <color=#zzzzzz>z", "", ""}}},
        MarkupCase{"</color></link>x<", {{"x<", "", ""}}},
        MarkupCase{"<a<#ff0000>b", {{"<a", "", ""}, {"b", "#ff0000ff", ""}}},
        MarkupCase{"", {}}));

// --- layout --------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  const char* markup;
  float width;
  bool wrap;
  std::vector<std::string> lines;
};

// The fixed-width estimate: at 20 px every code point is 11 px wide.
TEST(TextLayoutTest, WrapsAtSpacesAndBreaksOverlongWords) {
  // Width divided by 11 gives the letters per line: 80 holds 7, 50 holds 4, 44 exactly 4. At 44
  // four kana fit, but the closing mark may not start a line, so the fourth moves down with it. At
  // 33 the opening mark would end the first line, so it moves down, and the last kana stays with
  // the closing mark after it. At 99 two kana and the eight-letter katakana word need 10 places
  // against 9, so the whole word moves.
  const LayoutCase cases[] = {
      {"fits", "aaa bbb ccc", 200, true, {"aaa bbb ccc"}},
      {"wraps at the last space that fits", "aaa bbb ccc", 80, true, {"aaa bbb", "ccc"}},
      {"no wrap keeps one line", "aaa bbb ccc", 80, false, {"aaa bbb ccc"}},
      {"a zero-width label is not wrapped", "aaa bbb", 0, true, {"aaa bbb"}},
      {"explicit breaks", "a\nb\n\nc", 200, true, {"a", "b", "", "c"}},
      {"overlong word is broken by code points", "abcdefghij", 50, true, {"abcd", "efgh", "ij"}},
      {"spaces at a wrap are dropped", "aaa     bbb", 50, true, {"aaa", "bbb"}},
      {"a word across runs stays whole", "<#f00>ab</color>cd ef", 50, true, {"abcd", "ef"}},
      {"two-byte letters count once", "\xd0\xb4\xd0\xb0 \xd0\xb4\xd0\xb0", 40, true,
       {"\xd0\xb4\xd0\xb0", "\xd0\xb4\xd0\xb0"}},
      {"Chinese breaks between characters", "开始之前请阅读", 50, true, {"开始之前", "请阅读"}},
      {"a closing mark stays with the character before it", "ああああ。い", 44, true, {"あああ", "あ。い"}},
      {"an opening mark stays with the character after it", "ああ「あい」", 33, true, {"ああ", "「あ", "い」"}},
      {"a katakana word stays whole", "ああバイブレーション", 99, true, {"ああ", "バイブレーション"}},
      {"Latin beside Chinese may break", "OK确定", 33, true, {"OK确", "定"}},
      {"Latin words keep whole beside Chinese", "隐私Policy", 66, true, {"隐私", "Policy"}},
      {"Chinese across runs still breaks", "<#f00>隐私</color>政策", 33, true, {"隐私政", "策"}},
  };
  EstimateTextMeasurer measurer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextItem item;
    std::vector<MarkupRun> runs;
    ParseMarkup(c.markup, runs);
    // Colour and bold are not copied, as only the text of the lines is compared; run boundaries
    // are kept, since some cases have a word or sentence that crosses them.
    for (auto& r : runs) item.runs.push_back({r.text, {1, 1, 1, 1}, r.link});
    item.rect = {0, 0, c.width, 500};
    item.fontSize = 20;
    item.wrap = c.wrap;
    TextLayout layout;
    LayoutText(item, measurer, layout);
    std::vector<std::string> lines;
    // Rebuilds each line from its fragments, a half-open range starting at firstFragment. A line
    // without fragments yields an empty string and still counts.
    for (const auto& line : layout.lines) {
      std::string s;
      for (int f = line.firstFragment; f < line.firstFragment + line.fragmentCount; ++f)
        s += FragmentText(item, layout.fragments[f]);
      lines.push_back(s);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(TextLayoutTest, AlignsLinesAndTheBlock) {
  EstimateTextMeasurer measurer;
  TextItem item;
  item.runs.push_back({"ab\nabcd", {1, 1, 1, 1}, ""});
  item.rect = {100, 50, 200, 100};
  item.fontSize = 20;  // lines 24 px high, letters 11 px wide
  TextLayout layout;

  // The lines are 22 and 44 px wide in a 200 x 100 box at (100, 50). Centred, they start at x 189
  // and 178, and the 48 px block starts at y 76.
  item.align = TextAlign::Center;
  item.valign = TextVAlign::Middle;
  LayoutText(item, measurer, layout);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[0].x, 100 + (200 - 22) / 2.0f);
  EXPECT_FLOAT_EQ(layout.lines[0].y, 50 + (100 - 48) / 2.0f);
  EXPECT_FLOAT_EQ(layout.lines[1].x, 100 + (200 - 44) / 2.0f);

  item.align = TextAlign::Right;
  item.valign = TextVAlign::Bottom;
  // Lays out into the same object again, so the earlier lines and fragments must be replaced, not
  // added to. The second line now ends at 100 + 200 = 300 and the block at 50 + 100 = 150.
  LayoutText(item, measurer, layout);
  EXPECT_FLOAT_EQ(layout.lines[1].x + layout.lines[1].width, 300);
  EXPECT_FLOAT_EQ(layout.lines[1].y + layout.lines[1].height, 150);
  EXPECT_FLOAT_EQ(layout.fragments[1].x, 300 - 44);
}

// --- labels that do not fit ---------------------------------------------------------------

// A 200 x 60 label at 20 units: 11 px a letter, 24 px a line, so 18 letters
// and two lines fit.
class FitTest : public ui_test::UiWorld {
 protected:
  FitTest() {
    label_ = &UiNode(canvasObject(), "label", {.size = {200, 60}}).AddComponent<Text>();
    label_->fontSize = 20;
  }
  // A copy: the next frame replaces the list, and a test reads an item after drawing again.
  TextItem Drawn() {
    list_ = Frame();
    return std::get<TextItem>(list_.ui.at(0));
  }
  std::vector<std::string> Lines() {
    // Binding to the returned copy keeps it alive until the end of the function.
    const TextItem& item = Drawn();
    std::vector<std::string> lines;
    for (const auto& line : item.layout->lines) {
      std::string s;
      for (int f = line.firstFragment; f < line.firstFragment + line.fragmentCount; ++f)
        s += FragmentText(item, item.layout->fragments[f]);
      lines.push_back(s);
    }
    return lines;
  }
  Text* label_;
  RenderList list_;
};

TEST_F(FitTest, AWordWiderThanTheLabelShrinksTheTextInsteadOfBeingCut) {
  label_->SetText("Конфиденциальность");  // 18 letters: 198 px
  EXPECT_FLOAT_EQ(Drawn().fontSize, 20);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Конфиденциальность"});

  label_->SetText("Конфиденциальности!");  // 19 letters do not fit at 20
  // At 20 the text would need 19 x 11 = 209 px of the 200 available. This copy keeps its values
  // while Lines() below draws another frame.
  const TextItem& item = Drawn();
  EXPECT_LT(item.fontSize, 20);
  EXPECT_FLOAT_EQ(item.fontSize, item.layout->fontSize);
  EXPECT_FALSE(item.layout->brokeWord);
  EXPECT_LE(item.layout->width, 200);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Конфиденциальности!"});
  // The largest whole size that fits: one more pixel and it would not.
  EXPECT_GT(EstimateTextMeasurer().MeasureWidth("Конфиденциальности!", item.fontSize + 1, false), 200);

  // With shrinking off the size stays at 20 and the word is split instead.
  label_->shrinkToFit = false;
  EXPECT_FLOAT_EQ(Drawn().fontSize, 20);
  EXPECT_TRUE(Drawn().layout->brokeWord);
}

TEST_F(FitTest, MoreLinesThanTheLabelHoldsShrinkTheTextUntilTheyFit) {
  // A line takes 18 letters: "one two three four" is exactly 18, and "five six seven" is 14 with
  // no room left for "eight". Three lines need 72 px of the 60 available.
  label_->SetText("one two three four five six seven eight");  // three lines at 20
  const TextItem& item = Drawn();
  EXPECT_LT(item.fontSize, 20);
  EXPECT_LE(item.layout->height, 60);
  EXPECT_FALSE(item.layout->brokeWord);

  // Nothing fits even at the smallest size allowed: the words are cut there.
  label_->minFontRatio = 0.9f;
  // The floor is 20 x 0.9 = 18, and there this 37-letter word is still far wider than 200.
  label_->SetText("Konfidenzialitätserklärungsrichtlinie");
  EXPECT_FLOAT_EQ(Drawn().fontSize, 18);
  EXPECT_TRUE(Drawn().layout->brokeWord);
}

// --- links under a tap ------------------------------------------------------------------

// A 600 x 100 label in the middle of the canvas, text from the top-left: on a
// 720 x 1280 screen its rectangle is x 60..660, y (down) 590..690; at 20 units
// each letter is 11 px and a line 24 px.
class LinkTest : public ui_test::UiWorld {
 protected:
  LinkTest() {
    GameObject& o = UiNode(canvasObject(), "main", {.size = {600, 100}});
    label_ = &o.AddComponent<RichText>();
    label_->fontSize = 20;
    // Left and top alignment put the first letter at the label's corner, so the points in the
    // tests follow from letter counts.
    label_->alignment = TextAlign::Left;
    label_->verticalAlignment = TextVAlign::Top;
    label_->SetText("Read the <link=policy><#0099ff>Privacy Policy</color></link> now");
  }
  // A point given y-down from the top (as drawn), asked y-up (as tapped).
  std::string LinkAtDrawn(float x, float yDown) { return label_->FindLinkAt({x, screen().y - yDown}); }
  RichText* label_;
};

// No frame is drawn first, so the lookup cannot depend on one. The line covers y 590..614: the
// point at y 612 is just inside it, while y 620 is inside the label but under the text, so a
// lookup that snapped to the nearest line would fail.
TEST_F(LinkTest, FindsTheLinkUnderThePoint) {
  // "Read the " spans 60..159, "Privacy Policy" 159..313, " now" after it.
  EXPECT_EQ(LinkAtDrawn(200, 600), "policy");
  EXPECT_EQ(LinkAtDrawn(165, 612), "policy");
  EXPECT_EQ(LinkAtDrawn(100, 600), "");
  EXPECT_EQ(LinkAtDrawn(330, 600), "");
  EXPECT_EQ(LinkAtDrawn(200, 620), "") << "below the only line";
  EXPECT_EQ(LinkAtDrawn(200, 580), "") << "above the label";
}

TEST_F(LinkTest, FollowsWrapsScreenScaleAndTextChanges) {
  // "Privacy Policy" has 14 letters, so the link itself is split. The three lines start at y 590,
  // 614 and 638. In the last one Policy ends at 285 + 6 x 11 = 351, so x 360 is already past the
  // link.
  label_->gameObject().GetComponent<RectTransform>()->sizeDelta = {150, 100};  // 13 letters a line
  // Lines: "Read the", "Privacy" (link), "Policy now"; the label spans x 285..435.
  EXPECT_EQ(LinkAtDrawn(300, 600), "");
  EXPECT_EQ(LinkAtDrawn(300, 624), "policy");
  EXPECT_EQ(LinkAtDrawn(300, 648), "policy");
  EXPECT_EQ(LinkAtDrawn(360, 660), "");  // " now"

  SetScreen({1440, 2560});  // everything doubles
  EXPECT_EQ(LinkAtDrawn(600, 1248), "policy");
  EXPECT_EQ(LinkAtDrawn(600, 1200), "");

  // The same point had no link a moment ago, so an answer from the old text would fail here.
  label_->SetText("<link=terms>Terms</link>");
  EXPECT_EQ(LinkAtDrawn(600, 1200), "terms");
}

TEST_F(LinkTest, EveryDrawnFragmentAnswersWithItsOwnLink) {
  label_->SetText("Tap <link=a>first link</link> or <link=b><#f00>second</color> one</link>, not here");
  label_->gameObject().GetComponent<RectTransform>()->sizeDelta = {200, 200};
  RenderList list = Frame();
  ASSERT_EQ(list.ui.size(), 1u);
  // Refers into list, which has to stay alive through the loop.
  const TextItem& drawn = std::get<TextItem>(list.ui[0]);
  EstimateTextMeasurer measurer;
  TextLayout layout;
  // Lays the drawn item out again to learn where each fragment is, then asks for the link at its
  // centre. The places match only while the label is measured the same way as here.
  LayoutText(drawn, measurer, layout);
  ASSERT_GT(layout.lines.size(), 2u);
  int linked = 0;
  for (const auto& f : layout.fragments) {
    glm::vec2 centre{f.x + f.width / 2, f.y + f.height / 2};
    SCOPED_TRACE(std::string(FragmentText(drawn, f)));
    EXPECT_EQ(LinkAtDrawn(centre.x, centre.y), drawn.runs[f.run].link);
    // Counts linked fragments so the test cannot pass on plain text alone. The second link holds
    // two runs, because its colour ends midway, which with the first link makes at least three.
    linked += !drawn.runs[f.run].link.empty();
  }
  EXPECT_GE(linked, 3);
}

TEST_F(LinkTest, HiddenOrScaledAwayLabelsHaveNoLinks) {
  label_->transform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(LinkAtDrawn(200, 600), "");
  // Scale goes back to 1 so that the empty text alone explains the second miss.
  label_->transform().SetLocalScale({1, 1, 1});
  label_->SetText("");
  EXPECT_EQ(LinkAtDrawn(200, 600), "");
}

}  // namespace
