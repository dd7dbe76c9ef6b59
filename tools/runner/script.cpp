// Reading the runner's scripts. Every line is checked before anything runs, so that a
// typing error never shows up half-way through a run.
#include "tools/runner/script.h"

#include <cstring>
#include <sstream>
#include <string_view>

#include "game/board.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/commands.h"

namespace {

// The X and Y of a pixel point must fall in the range checked here, from -32768 to 32767, or Point
// rejects the step.
constexpr int64_t MAX_COORDINATE = 32767;  // stylus points travel as 16-bit numbers
constexpr int64_t MIN_COORDINATE = -32768;
// This is 86,400,000 ms, which still fits the uint32_t that ParseWait stores it in.
constexpr int64_t MAX_WAIT_MS = 24 * 60 * 60 * 1000;  // a day of virtual time
// This is 99 * 60 + 59 seconds, so a clock never needs more than two digits of minutes.
constexpr int64_t MAX_CLOCK = 5999;                   // 99:59, the largest time shown
constexpr size_t MAX_LINE_BYTES = 4096;

// A script word and the number a step stores for it; the tables below are searched in order by
// Lookup.
struct Named {
  const char* name;
  uint32_t value;
};

constexpr Named KEYS[] = {
    {"enter", VK_RETURN}, {"return", VK_RETURN}, {"escape", VK_ESCAPE},  {"esc", VK_ESCAPE},
    {"tab", VK_TAB},      {"space", VK_SPACE},   {"backspace", VK_BACK}, {"delete", VK_DELETE},
    {"left", VK_LEFT},    {"right", VK_RIGHT},   {"up", VK_UP},          {"down", VK_DOWN},
    {"home", VK_HOME},    {"end", VK_END},       {"f1", VK_F1},          {"shift", VK_SHIFT},
};

constexpr Named COMMANDS[] = {
    {"CMD_NEW", CMD_NEW},
    {"CMD_EXIT", CMD_EXIT},
    {"CMD_HELP", CMD_HELP},
    {"CMD_ABOUT", CMD_ABOUT},
    {"CMD_STOP", CMD_STOP},
    {"CMD_UNDO", CMD_UNDO},
    {"CMD_BEST_LIST", CMD_BEST_LIST},
    {"CMD_NEXT_PLAYER", CMD_NEXT_PLAYER},
    {"CMD_SETTINGS", CMD_SETTINGS},
    {"CMD_SOUND", CMD_SOUND},
};

constexpr Named ANSWERS[] = {{"yes", IDYES}, {"no", IDNO}, {"ok", IDOK}, {"cancel", IDCANCEL}};

constexpr Named FLAGS[] = {
    {"running", GF_RUNNING},     {"animating", GF_ANIMATING}, {"white-to-move", GF_WHITE_TO_MOVE},
    {"placing", GF_PLACING},     {"jumping", GF_JUMPING},     {"removing", GF_REMOVING},
    {"turn-done", GF_TURN_DONE},
};

// These match Step.value's convention of 1 for white, used by both demo piece and demo counters.
constexpr Named COLOURS[] = {{"white", 1}, {"black", 0}};

// The match is exact and case-sensitive, so "Enter" is not the key "enter"; the first entry with
// the name wins.
template <size_t N>
bool Lookup(const Named (&table)[N], std::string_view name, uint32_t* value) {
  for (const Named& n : table) {
    if (name == n.name) {
      *value = n.value;
      return true;
    }
  }
  return false;
}

// Joins a table's names for error messages, e.g. "yes, no, ok, cancel" for ANSWERS; duplicates
// such as CMD_UNDO appear once per entry.
template <size_t N>
std::string Names(const Named (&table)[N]) {
  std::string names;
  for (const Named& n : table) names += (names.empty() ? "" : ", ") + std::string(n.name);
  return names;
}

// A whole decimal number (with an optional minus) within [min, max].
bool Number(std::string_view text, int64_t min, int64_t max, int64_t* value) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Capping the digits at 12 keeps n below 10^12, far from int64_t overflow, so the range check
  // below is exact; "-" alone or "" fails here.
  if (text.empty() || text.size() > 12) return false;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // The sign is applied after the digits, so "-0" reads as 0 and "-5" against a minimum of 0 fails
  // the range check.
  if (negative) n = -n;
  if (n < min || n > max) return false;
  *value = n;
  return true;
}

// One line's words, and what a step makes of them.
class LineReader {
 public:
  // rest_ is a view into text, so the caller's line must outlive the reader; ParseScript creates
  // one reader per line inside the loop.
  LineReader(const std::string& file, int line, std::string_view text)
      : file_(file), line_(line), rest_(text) {}

  // This always returns false, so a parser can fail with a single `return r.Fail(...)`; the
  // message carries file:line, e.g. "demo.txt:7: ...".
  bool Fail(const std::string& reason) {
    error_ = file_ + ":" + std::to_string(line_) + ": " + reason;
    return false;
  }
  const std::string& Error() const { return error_; }
  // The step's name, for messages about its arguments.
  void SetCommand(std::string_view command) { command_ = command; }
  const std::string& Command() const { return command_; }

  // The next word, empty at the end of the line.
  std::string_view Word() {
    // Words are split on spaces and tabs only, so leading indentation is skipped and a word never
    // contains a blank.
    size_t start = rest_.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
      rest_ = {};
      return {};
    }
    rest_.remove_prefix(start);
    size_t end = rest_.find_first_of(" \t");
    std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
    return word;
  }

  // The rest of the line after one blank, as it stands.
  std::string_view Rest() {
    // Exactly one blank is dropped, so "type  a" types " a" and the inner and trailing spaces of
    // the text are kept.
    if (!rest_.empty() && (rest_[0] == ' ' || rest_[0] == '\t')) rest_.remove_prefix(1);
    std::string_view text = rest_;
    rest_ = {};
    return text;
  }

  // Every parser but type and demo flags ends with this, so a stray extra word is an error rather
  // than silently ignored.
  bool End(std::string_view command) {
    std::string_view extra = Word();
    if (extra.empty()) return true;
    return Fail("unexpected \"" + std::string(extra) + "\" after " + std::string(command));
  }

  bool Point(std::string_view command, StepPoint* point) {
    std::string_view first = Word();
    if (first.empty()) return Fail(std::string(command) + " needs X Y or @A,B");
    // For "@3,4", A is read from between '@' and the comma and B from after it; "@3" has no comma
    // and fails before either number is read.
    if (first[0] == '@') {
      size_t comma = first.find(',');
      int64_t a, b;
      if (comma == std::string_view::npos || !Number(first.substr(1, comma - 1), 0, 6, &a) ||
          !Number(first.substr(comma + 1), 0, 6, &b))
        return Fail("a grid point is @A,B with A and B from 0 to 6, not \"" + std::string(first) +
                    "\"");
      *point = {true, static_cast<int>(a), static_cast<int>(b)};
      return true;
    }
    // A missing Y gives an empty word, which Number rejects, so "press 10" fails with the X Y
    // message.
    std::string_view second = Word();
    int64_t x, y;
    if (!Number(first, MIN_COORDINATE, MAX_COORDINATE, &x) ||
        !Number(second, MIN_COORDINATE, MAX_COORDINATE, &y))
      return Fail(std::string(command) + " needs two whole numbers X Y from " +
                  std::to_string(MIN_COORDINATE) + " to " + std::to_string(MAX_COORDINATE) +
                  " or a grid point @A,B");
    *point = {false, static_cast<int>(x), static_cast<int>(y)};
    return true;
  }

 private:
  std::string file_;
  int line_;
  std::string_view rest_;
  std::string error_;
  std::string command_;
};

// ParseScript has already set the kind to Key; this parser may overwrite it.
bool ParseKey(LineReader& r, Step* step) {
  std::string_view name = r.Word();
  if (name.empty()) return r.Fail("key needs a name");
  // A lower-case letter becomes its upper-case virtual-key code, e.g. "q" gives 'Q', and a digit
  // is its own code, e.g. "7" gives '7'.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    step->value = static_cast<uint32_t>(name[0] - 'a' + 'A');
  } else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    step->value = static_cast<uint32_t>(name[0]);
  } else if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
    // Only an upper-case letter changes the step's kind, so "Q" sends shift around the character,
    // while "q" is a plain key.
    step->kind = StepKind::ShiftedChar;
    step->text = std::u16string(1, static_cast<char16_t>(name[0]));
  } else if (!Lookup(KEYS, name, &step->value)) {
    return r.Fail("unknown key \"" + std::string(name) +
                  "\"; keys are a letter, a digit or one of " + Names(KEYS));
  }
  return r.End("key");
}

bool ParseChar(LineReader& r, Step* step) {
  std::string_view c = r.Word();
  std::u16string wide;
  // The word must be exactly one UTF-16 unit after strict conversion, so a character outside the
  // basic plane, which takes two units, is refused.
  if (c.empty() || !Utf8ToUtf16Strict(c, &wide) || wide.size() != 1)
    return r.Fail("char needs exactly one character");
  step->text = wide;
  return r.End("char");
}

bool ParseType(LineReader& r, Step* step) {
  // The text is the raw rest of the line, so a '#' inside it is typed rather than treated as a
  // comment.
  std::string_view text = r.Rest();
  if (text.empty()) return r.Fail("type needs the text to type");
  if (!Utf8ToUtf16Strict(text, &step->text)) return r.Fail("the text is not UTF-8");
  return true;
}

bool ParseMenu(LineReader& r, Step* step) {
  std::string_view id = r.Word();
  int64_t n;
  // A number is tried before a name, so any id from 0 to 65535 is accepted even if no COMMANDS
  // entry has it.
  if (Number(id, 0, 65535, &n))
    step->value = static_cast<uint32_t>(n);
  else if (!Lookup(COMMANDS, id, &step->value))
    return r.Fail("menu needs a command number from 0 to 65535 or one of " + Names(COMMANDS));
  return r.End("menu");
}

bool ParseWait(LineReader& r, Step* step) {
  int64_t ms;
  if (!Number(r.Word(), 0, MAX_WAIT_MS, &ms))
    return r.Fail("wait needs milliseconds from 0 to " + std::to_string(MAX_WAIT_MS));
  step->value = static_cast<uint32_t>(ms);
  return r.End("wait");
}

// A control id of the open dialog; ok and cancel name the caption's OK and close buttons.
bool ParseClick(LineReader& r, Step* step) {
  std::string_view id = r.Word();
  int64_t n;
  if (Number(id, 1, 65535, &n))
    step->value = static_cast<uint32_t>(n);
  else if (!Lookup(ANSWERS, id, &step->value) || (step->value != IDOK && step->value != IDCANCEL))
    return r.Fail("click needs a control id from 1 to 65535, ok or cancel");
  return r.End("click");
}

bool ParseAnswer(LineReader& r, Step* step) {
  if (!Lookup(ANSWERS, r.Word(), &step->value))
    return r.Fail("answer needs one of " + Names(ANSWERS));
  return r.End("answer");
}

// A file inside the output folder: a relative path without "..", ending in .png.
bool ParseScreenshot(LineReader& r, Step* step) {
  std::string path(r.Word());
  if (path.empty()) return r.Fail("screenshot needs a file name");
  // The length of at least five requires a name before ".png", so ".png" alone fails.
  if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
    return r.Fail("a screenshot's file name ends in .png");
  std::stringstream parts(path);
  std::string part;
  // Each '/'-separated part is checked, so "a/../b.png" and "/b.png" fail while "shots/b.png"
  // passes.
  bool inside = path[0] != '/';
  while (inside && std::getline(parts, part, '/')) inside = part != "..";
  if (!inside) return r.Fail("a screenshot goes inside the output folder: no leading / and no ..");
  step->path = path;
  return r.End("screenshot");
}

bool ParseSize(LineReader& r, Step* step) {
  int64_t w, h;
  if (!Number(r.Word(), MIN_SCREEN_SIDE, MAX_SCREEN_SIDE, &w) ||
      !Number(r.Word(), MIN_SCREEN_SIDE, MAX_SCREEN_SIDE, &h))
    return r.Fail("resize needs a width and a height from " + std::to_string(MIN_SCREEN_SIDE) +
                  " to " + std::to_string(MAX_SCREEN_SIDE));
  step->width = static_cast<int>(w);
  step->height = static_cast<int>(h);
  return r.End("resize");
}

// PARSERS registers "demo" as DemoPiece; each branch here sets the real kind itself.
bool ParseDemo(LineReader& r, Step* step) {
  std::string_view what = r.Word();
  if (what == "piece") {
    step->kind = StepKind::DemoPiece;
    if (!Lookup(COLOURS, r.Word(), &step->value)) return r.Fail("demo piece needs white or black");
    if (!r.Point("demo piece", &step->point)) return false;
    if (!step->point.grid || !IsPoint(step->point.x, step->point.y))
      return r.Fail("demo piece needs a point of the board @A,B");
    return r.End("demo piece");
  }
  if (what == "flags") {
    step->kind = StepKind::DemoFlags;
    // The flags are ORed into value, which starts at 0, so "demo flags" with no names clears them
    // all; the loop takes every word, so no End check is needed.
    for (std::string_view name = r.Word(); !name.empty(); name = r.Word()) {
      uint32_t bit;
      if (!Lookup(FLAGS, name, &bit))
        return r.Fail("unknown flag \"" + std::string(name) + "\"; flags are " + Names(FLAGS));
      step->value |= bit;
    }
    return true;
  }
  if (what == "clocks") {
    step->kind = StepKind::DemoClocks;
    int64_t white, black;
    if (!Number(r.Word(), 0, MAX_CLOCK, &white) || !Number(r.Word(), 0, MAX_CLOCK, &black))
      return r.Fail("demo clocks needs white's and black's seconds from 0 to 5999");
    // Clocks reuse width and height for white's and black's seconds, as the comments on Step
    // describe.
    step->width = static_cast<int>(white);
    step->height = static_cast<int>(black);
    return r.End("demo clocks");
  }
  if (what == "counters") {
    step->kind = StepKind::DemoCounters;
    int64_t lost, inHand;
    if (!Lookup(COLOURS, r.Word(), &step->value))
      return r.Fail("demo counters needs white or black");
    if (!Number(r.Word(), 0, 6, &lost) || !Number(r.Word(), 0, PIECES_PER_SIDE, &inHand))
      return r.Fail("demo counters needs the pieces lost (0 to 6) and in hand (0 to 9)");
    // Counters put lost in width and in hand in height, and the colour goes in value.
    step->width = static_cast<int>(lost);
    step->height = static_cast<int>(inHand);
    return r.End("demo counters");
  }
  return r.Fail("demo needs piece, flags, clocks or counters");
}

// One table row maps a step name to its starting kind and to the function that reads the rest of
// the line.
struct Parser {
  const char* name;
  StepKind kind;
  bool (*parse)(LineReader& r, Step* step);
};

bool ParsePress(LineReader& r, Step* step) {
  // The same parser serves all five stylus steps; Command() names the step in Point's messages.
  return r.Point(r.Command(), &step->point) && r.End("the point");
}

bool ParseNothing(LineReader& r, Step*) {
  return r.End(r.Command());
}

constexpr Parser PARSERS[] = {
    {"press", StepKind::Press, ParsePress},
    {"move", StepKind::Move, ParsePress},
    {"release", StepKind::Release, ParsePress},
    {"tap", StepKind::Tap, ParsePress},
    {"doubletap", StepKind::DoubleTap, ParsePress},
    {"key", StepKind::Key, ParseKey},
    {"char", StepKind::Char, ParseChar},
    {"type", StepKind::Type, ParseType},
    {"menu", StepKind::Menu, ParseMenu},
    {"wait", StepKind::Wait, ParseWait},
    {"answer", StepKind::Answer, ParseAnswer},
    {"screenshot", StepKind::Screenshot, ParseScreenshot},
    {"resize", StepKind::Resize, ParseSize},
    {"close", StepKind::Close, ParseNothing},
    {"suspend", StepKind::Suspend, ParseNothing},
    {"reload", StepKind::Reload, ParseNothing},
    {"click", StepKind::Click, ParseClick},
    {"demo", StepKind::DemoPiece, ParseDemo},
};

}  // namespace

// On failure, steps keeps the steps of the lines before the faulty one, so callers must go by the
// return value.
bool ParseScript(const std::string& fileName, const std::string& text, std::vector<Step>* steps,
                 std::string* error) {
  steps->clear();
  // A NUL byte anywhere rejects the whole file before any line is read.
  if (text.find('\0') != std::string::npos) {
    *error = fileName + ": not a text file";
    return false;
  }
  // An editor's UTF-8 byte-order mark in front of the first line is no part of the script.
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  // Only a mark at the very start is removed; the same bytes later in the text stay and make that
  // line's word unknown.
  const size_t start = std::string_view(text).substr(0, 3) == BYTE_ORDER_MARK ? 3 : 0;
  std::stringstream lines(text.substr(start));
  std::string line;
  // Blank and comment lines still advance number, so messages and Step.line match the line numbers
  // an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    // This drops the '\r' of Windows line endings, so a CRLF file reads the same as an LF one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LineReader r(fileName, number, line);
    // The length is checked after the '\r' is removed, so a line of exactly 4096 bytes plus CR
    // still passes.
    if (line.size() > MAX_LINE_BYTES) {
      r.Fail("the line is longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
      *error = r.Error();
      return false;
    }
    std::string_view command = r.Word();
    // Any first word starting with '#' makes a comment, so "#note" and "  # note" are both
    // skipped.
    if (command.empty() || command[0] == '#') continue;
    const Parser* parser = nullptr;
    for (const Parser& p : PARSERS)
      if (command == p.name) parser = &p;
    if (parser == nullptr) {
      r.Fail("unknown step \"" + std::string(command) + "\"");
      *error = r.Error();
      return false;
    }
    r.SetCommand(command);
    Step step;
    // The kind is set before the parser runs, because ParseKey and ParseDemo overwrite it and the
    // rest rely on this default.
    step.kind = parser->kind;
    step.line = number;
    if (!parser->parse(r, &step)) {
      *error = r.Error();
      return false;
    }
    // Each Step owns copies of what it needs, its text and path strings, so it outlives the line
    // and the reader it came from.
    steps->push_back(step);
  }
  return true;
}
