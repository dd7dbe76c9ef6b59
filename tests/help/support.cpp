// The text picture of documents and the fixed measure of the help tests.
#include "tests/help/support.h"

#include <gtest/gtest.h>

#include "platform/utf.h"
#include "tests/support/files.h"

namespace {

// Paragraphs, and any kind not listed, show their depth only when it is above 0, as for a
// paragraph inside a list (P1).
std::string KindOf(const HelpBlock& b) {
  switch (b.kind) {
    case BlockKind::Heading1:
      return "H1";
    case BlockKind::Heading2:
      return "H2";
    case BlockKind::Heading3:
      return "H3";
    case BlockKind::Bullet:
      return "UL" + std::to_string(b.depth);
    case BlockKind::Numbered:
      return "OL" + std::to_string(b.depth) + "." + std::to_string(b.number);
    default:
      return b.depth > 0 ? "P" + std::to_string(b.depth) : "P";
  }
}

std::string DescribeRun(const HelpRun& run) {
  std::string text = Utf16ToUtf8(run.text);
  // Line breaks become '/' before the edges are found.
  for (char& c : text)
    if (c == '\n') c = '/';
  size_t first = text.find_first_not_of(' ');
  // A run that is empty or only blanks gets no marks.
  if (first == std::string::npos) return text;
  size_t last = text.find_last_not_of(' ');
  std::string lead = text.substr(0, first), trail = text.substr(last + 1);
  std::string core = text.substr(first, last - first + 1);
  // Italic goes innermost, then bold, then the link, so a bold italic link reads [*_x_*](t).
  if (run.style & STYLE_ITALIC) core = "_" + core + "_";
  if (run.style & STYLE_BOLD) core = "*" + core + "*";
  if (!run.link.empty()) core = "[" + core + "](" + Utf16ToUtf8(run.link) + ")";
  return lead + core + trail;
}

// Counts UTF-16 units and ignores the context and the font, so "abc" is 18 pixels in every font.
int FixedWidth(void*, int, std::u16string_view text) {
  return static_cast<int>(text.size()) * FIXED_WIDTH;
}

}  // namespace

std::string Describe(const HelpDocument& doc) {
  std::string out;
  for (const HelpBlock& b : doc.blocks) {
    if (!out.empty()) out += " | ";
    out += KindOf(b);
    for (const std::u16string& id : b.ids) out += "#" + Utf16ToUtf8(id);
    out += ":";
    for (const HelpRun& run : b.runs) out += DescribeRun(run);
  }
  return out;
}

TextMeasure FixedMeasure() {
  TextMeasure m{};
  m.width = FixedWidth;
  // Fonts not set below keep FIXED_LINE.
  for (int& h : m.lineHeight) h = FIXED_LINE;
  m.lineHeight[FONT_HEADING1] = 16;
  m.lineHeight[FONT_HEADING2] = 14;
  m.lineHeight[FONT_HEADING3] = 12;
  return m;
}

HelpDocument Parse(const std::string& text) {
  HelpDocument doc;
  std::string error;
  // EXPECT rather than ASSERT: a refused text fails the test, but the caller goes on with whatever
  // doc holds.
  EXPECT_TRUE(ParseHelp(text, &doc, &error)) << error;
  return doc;
}

std::string ReadText(const std::string& path) {
  bool opened = false;
  std::string text = ReadWholeFile(path, &opened);
  EXPECT_TRUE(opened) << path;
  return text;
}

std::string ShownText(const HelpDocument& doc) {
  std::string text;
  for (const HelpBlock& b : doc.blocks)
    for (const HelpRun& run : b.runs) text += Utf16ToUtf8(run.text) + " ";
  return text;
}
