// The layout of help documents. A block's runs are cut into words, blanks and forced
// breaks; words that touch (a bold word and its plain full stop) stay together on a line.
// A line is filled word by word and ends before the first word that would pass the right
// edge; pieces of one run side by side on a line become one piece of text.
#include "tools/helpviewer/layout.h"

#include <algorithm>
#include <string>

#include "platform/utf.h"

namespace {

// A Space is one ' ' and a Break one '\n'; a Word is the longest stretch of other characters
// inside one run, so a word never spans two runs here.
enum class TokenKind { Word, Space, Break };

// text views the block's own run text and is empty for Space and Break, so the block must outlive
// the tokens.
struct Token {
  TokenKind kind;
  int run;
  std::u16string_view text;
};

// A piece of the line being filled.
struct Placed {
  int run;
  std::u16string text;
  int x, width;
};

// The state of setting one block.
struct Setter {
  // One Setter is made per block by LayOutHelp; FinishLine moves y and resets x, and Place moves
  // x.
  const HelpBlock* block;
  const TextMeasure* measure;
  HelpLayout* out;
  int left, right;  // the block's text area
  int y;            // the top of the line being filled
  int x;            // where the next piece goes
  std::vector<Placed> line;
  // lines counts the finished lines; the first FinishLine records firstTop and firstHeight, which
  // AddMarker and the anchors use.
  int lines = 0;
  int firstTop = 0, firstHeight = 0;
};

int RunFont(const Setter& s, int run) {
  return FontFor(s.block->kind, s.block->runs[run].style);
}

int Width(const Setter& s, int run, std::u16string_view text) {
  return s.measure->width(s.measure->context, RunFont(s, run), text);
}

bool IsListItem(BlockKind kind) {
  return kind == BlockKind::Bullet || kind == BlockKind::Numbered;
}

// Runs "bold" and ". Next" give Word "bold" (run 0), Word "." (run 1), Space, Word "Next".
// SetLines then joins the first two into one word because no blank lies between them.
std::vector<Token> Tokenize(const HelpBlock& block) {
  std::vector<Token> tokens;
  for (int run = 0; run < static_cast<int>(block.runs.size()); ++run) {
    std::u16string_view text = block.runs[run].text;
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == u' ' || text[i] == u'\n') {
        tokens.push_back({text[i] == u' ' ? TokenKind::Space : TokenKind::Break, run, {}});
        ++i;
        continue;
      }
      size_t end = i;
      while (end < text.size() && text[end] != u' ' && text[end] != u'\n') ++end;
      tokens.push_back({TokenKind::Word, run, text.substr(i, end - i)});
      i = end;
    }
  }
  return tokens;
}

// Pieces merge only when they share a run and touch: a piece at x 10 with width 20 takes the next
// text of its run when s.x is 30.
void Place(Setter& s, int run, std::u16string_view text, int width) {
  if (!s.line.empty() && s.line.back().run == run && s.line.back().x + s.line.back().width == s.x) {
    s.line.back().text += text;
    s.line.back().width += width;
  } else {
    s.line.push_back({run, std::u16string(text), s.x, width});
  }
  s.x += width;
}

void FinishLine(Setter& s) {
  const TextMeasure& m = *s.measure;
  // The height starts from the block's plain font, so a line with no pieces (a forced break) still
  // has the body height of its kind. Every piece and link area of the line spans that full height.
  int height = m.lineHeight[FontFor(s.block->kind, 0)];
  for (const Placed& p : s.line) height = std::max(height, m.lineHeight[RunFont(s, p.run)]);
  for (Placed& p : s.line) {
    const HelpRun& run = s.block->runs[p.run];
    bool link = !run.link.empty();
    s.out->texts.push_back({p.x, s.y, p.width, height, RunFont(s, p.run), std::move(p.text), link});
    if (link) s.out->links.push_back({{p.x, s.y, p.x + p.width, s.y + height}, run.link});
  }
  // The post-increment makes this true only for the block's first line.
  if (s.lines++ == 0) {
    s.firstTop = s.y;
    s.firstHeight = height;
  }
  s.line.clear();
  s.x = s.left;
  s.y += height;
}

// Places a word too wide for any line, character by character (a surrogate pair whole).
void PlaceByCharacters(Setter& s, const std::vector<Token>& word) {
  for (const Token& t : word) {
    for (size_t i = 0; i < t.text.size();) {
      size_t next = i;
      // ReadUtf16 moves next past one code point, so a surrogate pair is measured and placed
      // whole.
      ReadUtf16(t.text, &next);
      std::u16string_view c = t.text.substr(i, next - i);
      int w = Width(s, t.run, c);
      // The line is broken only when it is not empty, so each line takes at least one character,
      // even one wider than the area.
      if (!s.line.empty() && s.x + w > s.right) FinishLine(s);
      Place(s, t.run, c, w);
      i = next;
    }
  }
}

// Places a word (touching tokens) after a blank of run `spaceRun` (-1: none).
void PlaceWord(Setter& s, const std::vector<Token>& word, int spaceRun) {
  int width = 0;
  for (const Token& t : word) width += Width(s, t.run, t.text);
  // The blank is measured in the font of the first blank's run. It is dropped at the start of a
  // line, and also when the word moves to a new line.
  int space = spaceRun >= 0 && !s.line.empty() ? Width(s, spaceRun, u" ") : 0;
  if (!s.line.empty() && s.x + space + width > s.right) {
    FinishLine(s);
    space = 0;
  }
  if (space > 0) Place(s, spaceRun, u" ", space);
  // The check runs again after any break, so only a word too wide for an empty line goes character
  // by character.
  if (s.x + width > s.right) return PlaceByCharacters(s, word);
  for (const Token& t : word) Place(s, t.run, t.text, Width(s, t.run, t.text));
}

void SetLines(Setter& s) {
  std::vector<Token> tokens = Tokenize(*s.block);
  std::vector<Token> word;
  int spaceRun = -1;
  // The loop runs one step past the end to flush the last word. Several blanks in a row give a
  // single blank.
  for (size_t i = 0; i <= tokens.size(); ++i) {
    if (i < tokens.size() && tokens[i].kind == TokenKind::Word) {
      word.push_back(tokens[i]);
      continue;
    }
    if (!word.empty()) {
      PlaceWord(s, word, spaceRun);
      word.clear();
      spaceRun = -1;
    }
    if (i == tokens.size()) break;
    if (tokens[i].kind == TokenKind::Space) {
      if (spaceRun < 0) spaceRun = tokens[i].run;
    } else {
      // Each forced break ends the line even when it is empty, so two breaks in a row leave a
      // blank line.
      FinishLine(s);
      spaceRun = -1;
    }
  }
  // A list item without text still gets one line so that its marker has a place; other empty
  // blocks get none.
  if (!s.line.empty() || (s.lines == 0 && IsListItem(s.block->kind))) FinishLine(s);
}

// The bullet or the number before an item's first line.
void AddMarker(const Setter& s, const TextMeasure& m) {
  if (s.lines == 0) return;
  if (s.block->kind == BlockKind::Bullet) {
    // This centres the bullet in the indent. At depth 1, left is 20, so x = 20 - 8 - 2 - 1 = 9.
    int x = s.left - LIST_INDENT / 2 - BULLET_SIZE / 2 - 1;
    int y = s.firstTop + (s.firstHeight - BULLET_SIZE) / 2;
    s.out->bullets.push_back({x, y, x + BULLET_SIZE, y + BULLET_SIZE});
  } else if (s.block->kind == BlockKind::Numbered) {
    // The number is drawn in the body font, right-aligned 4 pixels left of the text, on the first
    // line.
    std::string digits = std::to_string(s.block->number) + ".";
    std::u16string text(digits.begin(), digits.end());
    int width = m.width(m.context, FONT_BODY, text);
    s.out->texts.push_back(
        {s.left - 4 - width, s.firstTop, width, s.firstHeight, FONT_BODY, text, false});
  }
}

// With a body line of 12 pixels, the gaps are 12 before Heading1, 9 before Heading2, 6 before
// Heading3 or a paragraph, and 3 before an item.
int GapBefore(BlockKind kind, int body) {
  switch (kind) {
    case BlockKind::Heading1:
      return body;
    case BlockKind::Heading2:
      return body * 3 / 4;
    case BlockKind::Heading3:
    case BlockKind::Paragraph:
      return body / 2;
    default:
      return body / 4;
  }
}

int GapAfter(BlockKind kind, int body) {
  return kind == BlockKind::Paragraph ? body / 2 : body / 4;
}

}  // namespace

int FontFor(BlockKind kind, int style) {
  switch (kind) {
    case BlockKind::Heading1:
      return FONT_HEADING1;
    case BlockKind::Heading2:
      return FONT_HEADING2;
    case BlockKind::Heading3:
      return FONT_HEADING3;
    default:
      if ((style & STYLE_BOLD) && (style & STYLE_ITALIC)) return FONT_BOLD_ITALIC;
      if (style & STYLE_BOLD) return FONT_BOLD;
      return (style & STYLE_ITALIC) ? FONT_ITALIC : FONT_BODY;
  }
}

void LayOutHelp(const HelpDocument& doc, int width, const TextMeasure& measure,
                HelpLayout* layout) {
  *layout = HelpLayout{};
  layout->width = width;
  int body = measure.lineHeight[FONT_BODY];
  int y = HELP_MARGIN;
  const HelpBlock* previous = nullptr;
  for (const HelpBlock& block : doc.blocks) {
    Setter s{};
    s.block = &block;
    s.measure = &measure;
    s.out = layout;
    s.left = HELP_MARGIN + block.depth * LIST_INDENT;
    // Keeping right at least one past left lets a very narrow or deep block still be set, a
    // character per line.
    s.right = std::max(width - HELP_MARGIN, s.left + 1);
    // Gaps overlap and are not added. For a paragraph then an item at body 12, the gap is max(6,
    // 3) = 6.
    int gap = previous == nullptr
                  ? 0
                  : std::max(GapAfter(previous->kind, body), GapBefore(block.kind, body));
    s.y = y + gap;
    s.x = s.left;
    SetLines(s);
    // A block without lines anchors its ids at y, before any gap. It neither moves y nor becomes
    // the previous block for the next gap.
    if (s.lines == 0) {
      for (const std::u16string& id : block.ids) layout->anchors.push_back({id, y});
      continue;
    }
    for (const std::u16string& id : block.ids) layout->anchors.push_back({id, s.firstTop});
    AddMarker(s, measure);
    y = s.y;
    previous = &block;
  }
  layout->height = y + HELP_MARGIN;
}

bool FindAnchor(const HelpLayout& layout, std::u16string_view id, int* top) {
  // The first anchor with the id wins.
  for (const Anchor& a : layout.anchors) {
    if (a.id == id) {
      *top = a.top;
      return true;
    }
  }
  return false;
}

const LinkArea* LinkAt(const HelpLayout& layout, POINT p) {
  // Rectangles are half-open, and the first link area in layout order is returned.
  for (const LinkArea& link : layout.links)
    if (p.x >= link.rect.left && p.x < link.rect.right && p.y >= link.rect.top &&
        p.y < link.rect.bottom)
      return &link;
  return nullptr;
}
