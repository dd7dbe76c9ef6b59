// The reader of help files. Markup is read byte by byte (it is ASCII); text between tags
// is converted from UTF-8, its character references replaced and its white space
// collapsed. Open elements sit on a stack whose depth is bounded; a block of the document
// starts with its heading, item or first text and ends at the next block-level tag.
#include "tools/helpviewer/html.h"

#include "platform/utf.h"

namespace {

// What an element does to the document.
constexpr int ROLE_INLINE = 0;   // unknown and plain inline elements: only their text counts
constexpr int ROLE_VOID = 1;     // never has content or a closing tag
constexpr int ROLE_BLOCK = 2;    // a paragraph or a container: ends the block before it
constexpr int ROLE_HEADING = 3;  // h1–h6
constexpr int ROLE_LIST = 4;     // ul, ol
constexpr int ROLE_ITEM = 5;     // li
constexpr int ROLE_HEAD = 6;     // head: its text is not shown
constexpr int ROLE_TITLE = 7;    // title: its text is the document's title
constexpr int ROLE_RAW = 8;      // script, style: skipped with their content
constexpr int ROLE_BOLD = 9;
constexpr int ROLE_ITALIC = 10;
constexpr int ROLE_LINK = 11;  // a

struct ElementRole {
  const char* name;
  int role;
};

constexpr ElementRole ELEMENT_ROLES[] = {
    {"br", ROLE_VOID},      {"hr", ROLE_VOID},          {"img", ROLE_VOID},
    {"meta", ROLE_VOID},    {"link", ROLE_VOID},        {"input", ROLE_VOID},
    {"wbr", ROLE_VOID},     {"area", ROLE_VOID},        {"base", ROLE_VOID},
    {"col", ROLE_VOID},     {"embed", ROLE_VOID},       {"source", ROLE_VOID},
    {"p", ROLE_BLOCK},      {"div", ROLE_BLOCK},        {"body", ROLE_BLOCK},
    {"html", ROLE_BLOCK},   {"section", ROLE_BLOCK},    {"article", ROLE_BLOCK},
    {"header", ROLE_BLOCK}, {"footer", ROLE_BLOCK},     {"nav", ROLE_BLOCK},
    {"main", ROLE_BLOCK},   {"blockquote", ROLE_BLOCK}, {"pre", ROLE_BLOCK},
    {"table", ROLE_BLOCK},  {"tr", ROLE_BLOCK},         {"td", ROLE_BLOCK},
    {"th", ROLE_BLOCK},     {"dl", ROLE_BLOCK},         {"dt", ROLE_BLOCK},
    {"dd", ROLE_BLOCK},     {"center", ROLE_BLOCK},     {"address", ROLE_BLOCK},
    {"h1", ROLE_HEADING},   {"h2", ROLE_HEADING},       {"h3", ROLE_HEADING},
    {"h4", ROLE_HEADING},   {"h5", ROLE_HEADING},       {"h6", ROLE_HEADING},
    {"ul", ROLE_LIST},      {"ol", ROLE_LIST},          {"li", ROLE_ITEM},
    {"head", ROLE_HEAD},    {"title", ROLE_TITLE},      {"script", ROLE_RAW},
    {"style", ROLE_RAW},    {"b", ROLE_BOLD},           {"strong", ROLE_BOLD},
    {"i", ROLE_ITALIC},     {"em", ROLE_ITALIC},        {"a", ROLE_LINK},
};

struct Entity {
  const char16_t* name;
  char32_t character;
};

constexpr Entity ENTITIES[] = {
    {u"amp", u'&'},     {u"lt", u'<'},      {u"gt", u'>'},       {u"quot", u'"'},
    {u"apos", u'\''},   {u"nbsp", 0xA0},    {u"auml", 0xE4},     {u"ouml", 0xF6},
    {u"uuml", 0xFC},    {u"Auml", 0xC4},    {u"Ouml", 0xD6},     {u"Uuml", 0xDC},
    {u"szlig", 0xDF},   {u"eacute", 0xE9},  {u"copy", 0xA9},     {u"reg", 0xAE},
    {u"deg", 0xB0},     {u"middot", 0xB7},  {u"times", 0xD7},    {u"laquo", 0xAB},
    {u"raquo", 0xBB},   {u"ndash", 0x2013}, {u"mdash", 0x2014},  {u"lsquo", 0x2018},
    {u"rsquo", 0x2019}, {u"sbquo", 0x201A}, {u"ldquo", 0x201C},  {u"rdquo", 0x201D},
    {u"bdquo", 0x201E}, {u"bull", 0x2022},  {u"hellip", 0x2026}, {u"euro", 0x20AC},
    {u"larr", 0x2190},  {u"rarr", 0x2192},
};

constexpr size_t MAX_ENTITY_NAME = 8;
constexpr size_t MAX_NUMERIC_DIGITS = 8;
constexpr size_t MAX_TAG_NAME = 16;
constexpr char32_t REPLACEMENT = 0xFFFD;

struct Open {
  std::string name;
  int role = ROLE_INLINE;
  std::u16string link;  // a link's target id
};

struct List {
  bool numbered = false;
  int count = 0;  // items so far
};

// A tag as read: its name in lower case and the attributes the reader uses.
struct Tag {
  std::string name;
  bool closing = false;
  std::u16string id, anchorName, href;
};

struct Reader {
  std::string_view source;
  size_t pos = 0;
  HelpDocument* doc = nullptr;
  std::vector<Open> stack;
  std::vector<List> lists;
  int block = -1;         // the open block, -1 when none is open
  bool lineStart = true;  // no text yet on the block's current line
  bool space = false;     // white space waits to become one blank before the next text
  bool titleSpace = false;
  std::vector<std::u16string> pendingIds;  // ids for the next block that starts
  std::string error;
};

bool IsSpace(char32_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char32_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

int RoleOf(const std::string& name) {
  for (const ElementRole& e : ELEMENT_ROLES)
    if (name == e.name) return e.role;
  return ROLE_INLINE;
}

bool IsBlockLevel(int role) {
  return role == ROLE_BLOCK || role == ROLE_HEADING || role == ROLE_LIST || role == ROLE_ITEM;
}

void AppendCodePoint(std::u16string* out, char32_t c) {
  if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = REPLACEMENT;
  AppendUtf16(c, out);
}

// A numeric reference's digits after "&#" up to the ';'; false when malformed.
bool ParseNumber(std::u16string_view digits, char32_t* value) {
  int base = 10;
  if (!digits.empty() && (digits[0] == u'x' || digits[0] == u'X')) {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.size() > MAX_NUMERIC_DIGITS) return false;
  char32_t v = 0;
  for (char16_t c : digits) {
    int d = (c >= u'0' && c <= u'9')               ? c - u'0'
            : base == 16 && c >= u'a' && c <= u'f' ? c - u'a' + 10
            : base == 16 && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                   : -1;
    if (d < 0) return false;
    v = v * base + d;
  }
  *value = v > 0x10FFFF ? REPLACEMENT : v;
  return true;
}

// The character a reference names (the text between '&' and ';'); false when unknown.
bool ResolveReference(std::u16string_view name, char32_t* c) {
  if (!name.empty() && name[0] == u'#') return ParseNumber(name.substr(1), c);
  for (const Entity& e : ENTITIES) {
    if (name == e.name) {
      *c = e.character;
      return true;
    }
  }
  return false;
}

HelpBlock* OpenBlock(Reader& r) {
  return r.block >= 0 ? &r.doc->blocks[r.block] : nullptr;
}

int StyleNow(const Reader& r, std::u16string* link) {
  int style = 0;
  link->clear();
  for (const Open& o : r.stack) {
    if (o.role == ROLE_BOLD) style |= STYLE_BOLD;
    if (o.role == ROLE_ITALIC) style |= STYLE_ITALIC;
    if (o.role == ROLE_LINK && !o.link.empty()) *link = o.link;
  }
  return style;
}

bool Inside(const Reader& r, int role) {
  for (const Open& o : r.stack)
    if (o.role == role) return true;
  return false;
}

void StartBlock(Reader& r, BlockKind kind, int depth, int number) {
  HelpBlock b;
  b.kind = kind;
  b.depth = depth;
  b.number = number;
  b.ids = std::move(r.pendingIds);
  r.pendingIds.clear();
  r.doc->blocks.push_back(std::move(b));
  r.block = static_cast<int>(r.doc->blocks.size()) - 1;
  r.lineStart = true;
  r.space = false;
}

// Ends the open block: a trailing line break goes; an empty paragraph that leads nowhere
// is dropped.
void EndBlock(Reader& r) {
  HelpBlock* b = OpenBlock(r);
  r.block = -1;
  r.space = false;
  if (b == nullptr) return;
  while (!b->runs.empty() && !b->runs.back().text.empty() && b->runs.back().text.back() == u'\n') {
    b->runs.back().text.pop_back();
    if (b->runs.back().text.empty()) b->runs.pop_back();
  }
  if (b->runs.empty() && b->ids.empty() && b->kind == BlockKind::Paragraph)
    r.doc->blocks.pop_back();
}

void AppendToBlock(Reader& r, const std::u16string& text, int style, const std::u16string& link) {
  if (text.empty()) return;
  std::vector<HelpRun>& runs = r.doc->blocks[r.block].runs;
  if (!runs.empty() && runs.back().style == style && runs.back().link == link)
    runs.back().text += text;
  else
    runs.push_back({text, style, link});
}

// A blank between runs ends the run before it, so that a link is underlined from its
// first word to its last; only after a link does it start the next run.
void AddBlank(Reader& r, std::u16string* out) {
  std::vector<HelpRun>& runs = r.doc->blocks[r.block].runs;
  if (out->empty() && !runs.empty() && runs.back().link.empty())
    runs.back().text.push_back(u' ');
  else
    out->push_back(u' ');
}

void AddTitleText(Reader& r, const std::u16string& text) {
  for (char16_t c : text) {
    if (IsSpace(c)) {
      r.titleSpace = !r.doc->title.empty();
      continue;
    }
    if (r.titleSpace) r.doc->title.push_back(u' ');
    r.titleSpace = false;
    r.doc->title.push_back(c);
  }
}

void AddText(Reader& r, std::string_view raw) {
  std::u16string text = DecodeEntities(Utf8ToUtf16(raw));
  if (Inside(r, ROLE_TITLE)) return AddTitleText(r, text);
  if (Inside(r, ROLE_HEAD)) return;
  std::u16string link, out;
  int style = StyleNow(r, &link);
  for (char16_t c : text) {
    if (IsSpace(c)) {
      if (!r.lineStart) r.space = true;
      continue;
    }
    if (r.block < 0) StartBlock(r, BlockKind::Paragraph, static_cast<int>(r.lists.size()), 0);
    if (r.space) AddBlank(r, &out);
    r.space = false;
    r.lineStart = false;
    out.push_back(c);
  }
  if (r.block >= 0) AppendToBlock(r, out, style, link);
}

void LineBreak(Reader& r) {
  if (r.block < 0) return;
  r.space = false;
  r.lineStart = true;
  std::u16string link;
  int style = StyleNow(r, &link);
  AppendToBlock(r, u"\n", style, link);
}

void AddIds(Reader& r, const Tag& tag, bool toOpenBlock) {
  for (const std::u16string* id : {&tag.id, &tag.anchorName}) {
    if (id->empty() || id->size() > MAX_ID_LENGTH) continue;
    if (toOpenBlock && r.block >= 0)
      r.doc->blocks[r.block].ids.push_back(*id);
    else
      r.pendingIds.push_back(*id);
  }
}

void PopTo(Reader& r, size_t index) {
  while (r.stack.size() > index) {
    if (r.stack.back().role == ROLE_LIST && !r.lists.empty()) r.lists.pop_back();
    r.stack.pop_back();
  }
}

// The index of the innermost open element of that name, or -1.
int FindOpen(const Reader& r, const std::string& name) {
  for (int i = static_cast<int>(r.stack.size()) - 1; i >= 0; --i)
    if (r.stack[i].name == name) return i;
  return -1;
}

void CloseParagraph(Reader& r) {
  int p = FindOpen(r, "p");
  if (p >= 0) PopTo(r, static_cast<size_t>(p));
}

// An item ends at the next item of its own list.
void CloseItem(Reader& r) {
  for (int i = static_cast<int>(r.stack.size()) - 1; i >= 0; --i) {
    if (r.stack[i].role == ROLE_LIST) return;
    if (r.stack[i].role == ROLE_ITEM) return PopTo(r, static_cast<size_t>(i));
  }
}

bool Push(Reader& r, const Tag& tag, int role) {
  if (r.stack.size() >= static_cast<size_t>(MAX_HELP_DEPTH)) {
    r.error = "elements are nested deeper than " + std::to_string(MAX_HELP_DEPTH);
    return false;
  }
  Open o{tag.name, role, {}};
  if (role == ROLE_LINK && tag.href.size() > 1 && tag.href[0] == u'#') o.link = tag.href.substr(1);
  r.stack.push_back(std::move(o));
  return true;
}

// Skips the content of a script or style element up to and including its closing tag.
void SkipRawText(Reader& r, const std::string& name) {
  std::string closing = "</" + name;
  for (size_t i = r.pos; i + closing.size() <= r.source.size(); ++i) {
    size_t k = 0;
    while (k < closing.size() && LowerAscii(r.source[i + k]) == closing[k]) ++k;
    if (k == closing.size()) {
      size_t end = r.source.find('>', i);
      r.pos = end == std::string_view::npos ? r.source.size() : end + 1;
      return;
    }
  }
  r.pos = r.source.size();
}

bool OpenBlockElement(Reader& r, const Tag& tag, int role) {
  CloseParagraph(r);
  if (tag.name == "body") {
    int head = FindOpen(r, "head");
    if (head >= 0) PopTo(r, static_cast<size_t>(head));
  }
  HelpBlock* b = OpenBlock(r);
  // A paragraph that opens a fresh list item is that item's text.
  bool continuesItem = tag.name == "p" && b != nullptr && b->runs.empty() &&
                       (b->kind == BlockKind::Bullet || b->kind == BlockKind::Numbered);
  if (!continuesItem) EndBlock(r);
  if (!Push(r, tag, role)) return false;
  AddIds(r, tag, continuesItem);
  return true;
}

bool OpenHeading(Reader& r, const Tag& tag) {
  CloseParagraph(r);
  EndBlock(r);
  if (!Push(r, tag, ROLE_HEADING)) return false;
  AddIds(r, tag, false);
  BlockKind kind = tag.name == "h1"   ? BlockKind::Heading1
                   : tag.name == "h2" ? BlockKind::Heading2
                                      : BlockKind::Heading3;
  StartBlock(r, kind, 0, 0);
  return true;
}

bool OpenList(Reader& r, const Tag& tag) {
  CloseParagraph(r);
  EndBlock(r);
  if (!Push(r, tag, ROLE_LIST)) return false;
  r.lists.push_back({tag.name == "ol", 0});
  AddIds(r, tag, false);
  return true;
}

bool OpenItem(Reader& r, const Tag& tag) {
  CloseParagraph(r);
  CloseItem(r);
  EndBlock(r);
  if (!Push(r, tag, ROLE_ITEM)) return false;
  AddIds(r, tag, false);
  bool numbered = !r.lists.empty() && r.lists.back().numbered;
  int number = r.lists.empty() ? 0 : ++r.lists.back().count;
  int depth = r.lists.empty() ? 1 : static_cast<int>(r.lists.size());
  StartBlock(r, numbered ? BlockKind::Numbered : BlockKind::Bullet, depth, number);
  return true;
}

bool OpenTag(Reader& r, const Tag& tag) {
  int role = RoleOf(tag.name);
  switch (role) {
    case ROLE_RAW:
      SkipRawText(r, tag.name);
      return true;
    case ROLE_VOID:
      if (tag.name == "br") LineBreak(r);
      if (tag.name == "hr") EndBlock(r);
      AddIds(r, tag, tag.name == "br");
      return true;
    case ROLE_BLOCK:
      return OpenBlockElement(r, tag, role);
    case ROLE_HEADING:
      return OpenHeading(r, tag);
    case ROLE_LIST:
      return OpenList(r, tag);
    case ROLE_ITEM:
      return OpenItem(r, tag);
    default:
      if (!Push(r, tag, role)) return false;
      AddIds(r, tag, true);
      return true;
  }
}

void CloseTag(Reader& r, const Tag& tag) {
  int i = FindOpen(r, tag.name);
  if (i < 0) return;  // a stray closing tag
  int role = r.stack[i].role;
  PopTo(r, static_cast<size_t>(i));
  if (IsBlockLevel(role)) EndBlock(r);
}

// Reads an attribute value after '='; false when the tag does not end.
bool ReadValue(Reader& r, std::string* value) {
  std::string_view s = r.source;
  if (r.pos < s.size() && (s[r.pos] == '"' || s[r.pos] == '\'')) {
    char quote = s[r.pos++];
    size_t end = s.find(quote, r.pos);
    if (end == std::string_view::npos) return false;
    *value = std::string(s.substr(r.pos, end - r.pos));
    r.pos = end + 1;
    return true;
  }
  size_t start = r.pos;
  while (r.pos < s.size() && !IsSpace(static_cast<unsigned char>(s[r.pos])) && s[r.pos] != '>')
    ++r.pos;
  *value = std::string(s.substr(start, r.pos - start));
  return true;
}

void SkipSpaces(Reader& r) {
  while (r.pos < r.source.size() && IsSpace(static_cast<unsigned char>(r.source[r.pos]))) ++r.pos;
}

// Reads the attributes up to the tag's '>'; false when the text ends first.
bool ReadAttributes(Reader& r, Tag* tag) {
  std::string_view s = r.source;
  for (;;) {
    SkipSpaces(r);
    if (r.pos >= s.size()) return false;
    if (s[r.pos] == '>') {
      ++r.pos;
      return true;
    }
    if (s[r.pos] == '/') {
      ++r.pos;
      continue;
    }
    std::string name;
    while (r.pos < s.size() && !IsSpace(static_cast<unsigned char>(s[r.pos])) && s[r.pos] != '>' &&
           s[r.pos] != '/' && s[r.pos] != '=')
      name.push_back(LowerAscii(s[r.pos++]));
    SkipSpaces(r);
    std::string value;
    if (r.pos < s.size() && s[r.pos] == '=') {
      ++r.pos;
      SkipSpaces(r);
      if (!ReadValue(r, &value)) return false;
    }
    std::u16string decoded = DecodeEntities(Utf8ToUtf16(value));
    if (name == "id") tag->id = decoded;
    if (name == "name") tag->anchorName = decoded;
    if (name == "href") tag->href = decoded;
  }
}

// Reads a tag at '<' (followed by a letter, or '/' and a letter); false when the text
// ends inside it.
bool ReadTag(Reader& r, Tag* tag) {
  ++r.pos;
  if (r.source[r.pos] == '/') {
    tag->closing = true;
    ++r.pos;
  }
  while (r.pos < r.source.size() && IsAsciiAlnum(static_cast<unsigned char>(r.source[r.pos]))) {
    if (tag->name.size() <= MAX_TAG_NAME) tag->name.push_back(LowerAscii(r.source[r.pos]));
    ++r.pos;
  }
  if (!tag->closing) return ReadAttributes(r, tag);
  size_t end = r.source.find('>', r.pos);
  if (end == std::string_view::npos) return false;
  r.pos = end + 1;
  return true;
}

bool StartsTag(std::string_view s, size_t pos) {
  if (pos + 1 < s.size() && IsAsciiLetter(s[pos + 1])) return true;
  return pos + 2 < s.size() && s[pos + 1] == '/' && IsAsciiLetter(s[pos + 2]);
}

// Skips a comment, a declaration or a processing instruction at '<'; false when it is none.
bool SkipMarkup(Reader& r) {
  std::string_view s = r.source.substr(r.pos);
  size_t end;
  if (s.starts_with("<!--")) {
    end = s.find("-->", 4);
    r.pos = end == std::string_view::npos ? r.source.size() : r.pos + end + 3;
    return true;
  }
  if (!s.starts_with("<!") && !s.starts_with("<?")) return false;
  end = s.find('>');
  r.pos = end == std::string_view::npos ? r.source.size() : r.pos + end + 1;
  return true;
}

// Reads the next piece of the text: a run of text, a tag or other markup. False when
// the document must be refused.
bool Step(Reader& r) {
  std::string_view s = r.source;
  if (s[r.pos] != '<') {
    size_t end = s.find('<', r.pos);
    if (end == std::string_view::npos) end = s.size();
    AddText(r, s.substr(r.pos, end - r.pos));
    r.pos = end;
    return true;
  }
  if (SkipMarkup(r)) return true;
  if (!StartsTag(s, r.pos)) {
    AddText(r, "<");
    ++r.pos;
    return true;
  }
  Tag tag;
  if (!ReadTag(r, &tag)) {
    r.pos = s.size();  // a tag cut off by the end of the text is dropped
    return true;
  }
  if (tag.closing) {
    CloseTag(r, tag);
    return true;
  }
  return OpenTag(r, tag);
}

}  // namespace

std::u16string DecodeEntities(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.push_back(text[i]);
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && end - i <= MAX_ENTITY_NAME + 2 &&
           (IsAsciiAlnum(text[end]) || (end == i + 1 && text[end] == u'#')))
      ++end;
    char32_t c;
    if (end < text.size() && text[end] == u';' &&
        ResolveReference(text.substr(i + 1, end - i - 1), &c)) {
      AppendCodePoint(&out, c);
      i = end;
    } else {
      out.push_back(u'&');
    }
  }
  return out;
}

bool ParseHelp(std::string_view text, HelpDocument* doc, std::string* error) {
  *doc = HelpDocument{};
  if (text.size() > MAX_HELP_BYTES) {
    *error = "the text is larger than " + std::to_string(MAX_HELP_BYTES) + " bytes";
    return false;
  }
  Reader r;
  r.source = text;
  r.doc = doc;
  while (r.pos < text.size()) {
    if (!Step(r)) {
      *error = r.error;
      *doc = HelpDocument{};
      return false;
    }
  }
  PopTo(r, 0);
  EndBlock(r);
  if (!r.pendingIds.empty()) StartBlock(r, BlockKind::Paragraph, 0, 0);
  return true;
}
