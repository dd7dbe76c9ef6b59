// The help viewer's reader of help files: a small, strict subset of HTML in UTF-8 read into
// a flat list of blocks (headings, paragraphs, list items), each a list of styled runs.
// Unknown tags are ignored and their text kept; unclosed tags end with their block.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Larger files are refused: a help file is a few pages of text.
constexpr size_t MAX_HELP_BYTES = 256 * 1024;
// Deeper nesting of elements is refused.
constexpr int MAX_HELP_DEPTH = 32;

// Longer ids are ignored.
constexpr size_t MAX_ID_LENGTH = 64;

// The style of a run, as flags.
constexpr int STYLE_BOLD = 1;
constexpr int STYLE_ITALIC = 2;

// A piece of text in one style. A forced line break is a '\n' in the text.
struct HelpRun {
  std::u16string text;
  int style = 0;        // STYLE_ flags
  std::u16string link;  // the id a link leads to (its href without '#'); empty: no link
};

enum class BlockKind { Heading1, Heading2, Heading3, Paragraph, Bullet, Numbered };

struct HelpBlock {
  BlockKind kind = BlockKind::Paragraph;
  int depth = 0;   // the number of lists around it; a paragraph inside an item keeps its depth
  int number = 0;  // a numbered item's number
  std::vector<std::u16string> ids;  // the ids that lead to this block
  std::vector<HelpRun> runs;
};

struct HelpDocument {
  std::u16string title;  // the text of <title>
  std::vector<HelpBlock> blocks;
};

// Reads a help file's text into doc. False, with the reason in error, when the text is
// longer than MAX_HELP_BYTES or nests elements deeper than MAX_HELP_DEPTH.
bool ParseHelp(std::string_view text, HelpDocument* doc, std::string* error);

// Replaces the character references in text (&amp; &auml; &#228; &#xE4; ...); an unknown
// or malformed one stays as it is.
std::u16string DecodeEntities(std::u16string_view text);
