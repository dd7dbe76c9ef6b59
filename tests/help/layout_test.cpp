// The layout with a measure of fixed widths (every character 6 pixels, lines 10 pixels):
// where lines wrap, the places of links, ids, list markers and the gaps between blocks.
#include "tools/helpviewer/layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/utf.h"
#include "tests/help/support.h"

namespace {

// Parses through Parse, so markup the parser refuses also fails the calling test; width is the
// whole width with both margins, as WidthFor builds it.
HelpLayout LayOut(const std::string& html, int width) {
  HelpLayout layout;
  TextMeasure measure = FixedMeasure();
  LayOutHelp(Parse(html), width, measure, &layout);
  return layout;
}

// The text of each line of body text from the top, assuming one paragraph; empty lines
// included.
std::vector<std::string> Lines(const HelpLayout& layout) {
  // Keyed by y and then x, so the maps give the pieces top to bottom and left to right, whatever
  // order the layout stored them in; pieces of a line are joined with nothing between them.
  std::map<int, std::map<int, std::string>> rows;
  for (const LaidText& t : layout.texts) rows[t.y][t.x] = Utf16ToUtf8(t.text);
  std::vector<std::string> lines;
  for (const auto& [y, pieces] : rows) {
    size_t index = static_cast<size_t>((y - HELP_MARGIN) / FIXED_LINE);
    // Growing to the index keeps rows without text as empty strings, which is how "a<br><br>b"
    // shows its blank middle line.
    if (lines.size() <= index) lines.resize(index + 1);
    for (const auto& [x, text] : pieces) lines[index] += text;
  }
  return lines;
}

// The widths that give a text area of n characters.
int WidthFor(int characters) {
  return characters * FIXED_WIDTH + 2 * HELP_MARGIN;
}

TEST(HelpLayout, LinesWrapAtTheTextWidth) {
  // The cases break only at blanks and split a word longer than the line onto lines of its own.
  // Bold text and the dots after it stay one word, and a no-break space holds "a" and "b"
  // together. Width 0 still puts one character on each line. The UTF-8 literal is split so that
  // the b is not read as part of the \xA0 escape.
  const struct {
    const char* html;
    int characters;  // the width of the text area
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 6, {"aaa", "bbb", "ccc"}},
      {"aaa bbb ccc", 11, {"aaa bbb ccc"}},
      {"aaaaaaaaaa", 4, {"aaaa", "aaaa", "aa"}},
      {"xx aaaaaaaaaa", 4, {"xx", "aaaa", "aaaa", "aa"}},
      {"xx <b>Neu</b>... yy", 6, {"xx", "Neu...", "yy"}},
      {"a<br>b", 20, {"a", "b"}},
      {"a<br><br>b", 20, {"a", "", "b"}},
      {"a&nbsp;b c",
       3,
       {"a\xC2\xA0"
        "b",
        "c"}},
      {"abc", 0, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    HelpLayout layout = LayOut(c.html, WidthFor(c.characters));
    EXPECT_EQ(Lines(layout), c.lines) << c.html << " in " << c.characters;
    for (const LaidText& t : layout.texts) {
      // Single characters are left out because at width 0 the right edge is HELP_MARGIN, and a 6
      // pixel character starting there must overrun it.
      if (t.text.size() > 1) {
        EXPECT_LE(t.x + t.width, WidthFor(c.characters) - HELP_MARGIN);
      }
    }
  }
}

TEST(HelpLayout, ListItemsAreIndentedByTheirDepth) {
  HelpLayout layout = LayOut("<ul><li>a<ul><li>b</li></ul></li></ul><p>c</p>", 200);
  std::map<std::string, int> x;
  for (const LaidText& t : layout.texts) x[Utf16ToUtf8(t.text)] = t.x;
  EXPECT_EQ(x["a"], HELP_MARGIN + LIST_INDENT);
  EXPECT_EQ(x["b"], HELP_MARGIN + 2 * LIST_INDENT);
  EXPECT_EQ(x["c"], HELP_MARGIN);
  ASSERT_EQ(layout.bullets.size(), 2u);
  for (const RECT& bullet : layout.bullets) {
    EXPECT_EQ(bullet.right - bullet.left, BULLET_SIZE);
    EXPECT_EQ(bullet.bottom - bullet.top, BULLET_SIZE);
  }
  // Each bullet must lie in the indent before its item's text: the first between the margin and
  // "a", the nested one between the start of "a" and "b".
  EXPECT_LT(layout.bullets[0].right, x["a"]);
  EXPECT_GT(layout.bullets[0].left, HELP_MARGIN - 1);
  EXPECT_LT(layout.bullets[1].right, x["b"]);
  EXPECT_GT(layout.bullets[1].left, x["a"] - 1);
}

TEST(HelpLayout, NumbersStandBeforeTheirItems) {
  HelpLayout layout = LayOut("<ol><li>a</li><li>b</li></ol>", 200);
  std::map<std::string, LaidText> pieces;
  // Four distinct pieces means "1." and "2." are laid texts of their own, beside the item texts.
  for (const LaidText& t : layout.texts) pieces.emplace(Utf16ToUtf8(t.text), t);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces.at("1.").y, pieces.at("a").y);
  EXPECT_EQ(pieces.at("2.").y, pieces.at("b").y);
  EXPECT_LT(pieces.at("1.").x + pieces.at("1.").width, pieces.at("a").x);
  EXPECT_GE(pieces.at("1.").x, 0);
  EXPECT_TRUE(layout.bullets.empty());
}

TEST(HelpLayout, LinksCanBeTappedWhereTheirTextIs) {
  // "ab cd" | "ef gh" in seven characters; the link is "cd ef".
  HelpLayout layout = LayOut("<p>ab <a href='#t'>cd ef</a> gh</p>", WidthFor(7));
  ASSERT_EQ(Lines(layout), (std::vector<std::string>{"ab cd", "ef gh"}));
  int x0 = HELP_MARGIN, y0 = HELP_MARGIN, w = FIXED_WIDTH, h = FIXED_LINE;
  ASSERT_EQ(layout.links.size(), 2u);
  // At 6 pixels a character, "cd" spans columns 3 to 5 of the first line, x0 + 18 to x0 + 30, and
  // "ef" spans columns 0 to 2 of the second. A link broken by the wrap gives one rectangle per
  // line, without the blank at the break.
  const RECT first{x0 + 3 * w, y0, x0 + 5 * w, y0 + h}, second{x0, y0 + h, x0 + 2 * w, y0 + 2 * h};
  EXPECT_TRUE(EqualRect(&layout.links[0].rect, &first));
  EXPECT_TRUE(EqualRect(&layout.links[1].rect, &second));
  const struct {
    POINT p;
    bool hit;
  } taps[] = {
      {{first.left, first.top}, true},       {{first.right - 1, first.bottom - 1}, true},
      {{first.right, first.top}, false},     {{first.left - 1, first.top}, false},
      {{second.left, second.top}, true},     {{second.right, second.top}, false},
      {{second.left, second.bottom}, false}, {{x0, y0}, false},
  };
  // Right and bottom edges are outside a rectangle: a tap at first.right misses while first.right
  // - 1 hits.
  for (const auto& tap : taps) {
    const LinkArea* link = LinkAt(layout, tap.p);
    EXPECT_EQ(link != nullptr, tap.hit) << tap.p.x << "," << tap.p.y;
    if (link != nullptr) {
      EXPECT_EQ(link->target, u"t");
    }
  }
}

TEST(HelpLayout, IdsMarkTheTopOfTheirBlocksAfterTheGaps) {
  // A heading of 16 pixels, then a gap of half a line before the paragraph and after it.
  HelpLayout layout =
      LayOut("<h1 id=a>T</h1><p id=b>x</p><ul><li id=c>y</li></ul><p>z</p><a name=d></a>", 200);
  const struct {
    const char16_t* id;
    int top;
  } anchors[] = {{u"a", 4}, {u"b", 25}, {u"c", 40}, {u"d", 65}};
  // The expected tops add up as 4 for the heading, then 4 + 16 + 5 = 25, 25 + 10 + 5 = 40, and 40
  // + 10 + 5 = 55 for "z". Its line ends at 65, where the empty anchor d after it lands.
  for (const auto& a : anchors) {
    int top = -1;
    EXPECT_TRUE(FindAnchor(layout, a.id, &top)) << Utf16ToUtf8(a.id);
    EXPECT_EQ(top, a.top) << Utf16ToUtf8(a.id);
  }
  int top;
  EXPECT_FALSE(FindAnchor(layout, u"fehlt", &top));
  EXPECT_EQ(layout.height, 65 + HELP_MARGIN);
}

TEST(HelpLayout, FontsFollowTheBlockAndTheStyle) {
  const struct {
    BlockKind kind;
    int style;
    int font;
  } cases[] = {
      {BlockKind::Paragraph, 0, FONT_BODY},
      {BlockKind::Paragraph, STYLE_BOLD, FONT_BOLD},
      {BlockKind::Bullet, STYLE_ITALIC, FONT_ITALIC},
      {BlockKind::Numbered, STYLE_BOLD | STYLE_ITALIC, FONT_BOLD_ITALIC},
      {BlockKind::Heading1, STYLE_ITALIC, FONT_HEADING1},
      {BlockKind::Heading2, 0, FONT_HEADING2},
      {BlockKind::Heading3, STYLE_BOLD, FONT_HEADING3},
  };
  // Heading kinds keep their heading font whatever the style; the other kinds combine bold and
  // italic.
  for (const auto& c : cases) EXPECT_EQ(FontFor(c.kind, c.style), c.font);
  HelpLayout layout = LayOut("<h2>Kopf</h2><p>a <b>b</b></p>", 200);
  // Three texts: the heading, the plain text and the bold "b". The heading's height of 14 is the
  // Heading2 line height that FixedMeasure sets.
  ASSERT_EQ(layout.texts.size(), 3u);
  EXPECT_EQ(layout.texts[0].font, FONT_HEADING2);
  EXPECT_EQ(layout.texts[0].height, 14);
  EXPECT_EQ(layout.texts[2].font, FONT_BOLD);
}

}  // namespace
