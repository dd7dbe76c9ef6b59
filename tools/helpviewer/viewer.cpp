// The help viewer's window procedure, its file lookup and its drawing. The document is
// laid out for the client width at creation and at every change of size, narrower by the
// scroll bar when it is taller than the window; scrolling only moves the row at the top,
// and painting draws the pieces of text that show and the bar.
#include "tools/helpviewer/viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/gdi.h"
#include "platform/language.h"
#include "platform/process.h"
#include "platform/utf.h"
#include "platform/window.h"

namespace {

// The title and the lines about the file, in German and in the translations.
struct ViewerTexts {
  const char* language;
  const char16_t* title;
  const char16_t* notFound[2];    // before and after the file's name
  const char16_t* unreadable[2];  // before and after the file's name
};

constexpr ViewerTexts VIEWER_TEXTS[] = {
    {LANGUAGE_GERMAN,
     u"Hilfe",
     {u"Die Hilfedatei „", u"“ wurde nicht gefunden."},
     {u"Die Hilfedatei „", u"“ kann nicht gelesen werden."}},
    {LANGUAGE_ENGLISH,
     u"Help",
     {u"The help file “", u"” was not found."},
     {u"The help file “", u"” cannot be read."}},
};

constexpr COLORREF LINK_COLOR = RGB(0, 0, 192);
// A press that moves less than this many pixels is a tap, not a drag.
constexpr int DRAG_SLOP = 4;

struct FontSpec {
  LONG height;  // pixels of the em, as a negative LOGFONT height
  LONG weight;
  BYTE italic;
};

constexpr FontSpec FONT_SPECS[FONT_COUNT] = {
    {-11, FW_NORMAL, 0},  // FONT_BODY
    {-11, FW_BOLD, 0},    // FONT_BOLD
    {-11, FW_NORMAL, 1},  // FONT_ITALIC
    {-11, FW_BOLD, 1},    // FONT_BOLD_ITALIC
    {-16, FW_BOLD, 0},    // FONT_HEADING1
    {-13, FW_BOLD, 0},    // FONT_HEADING2
    {-12, FW_BOLD, 0},    // FONT_HEADING3
};

// How far a key scrolls.
constexpr int SCROLL_LINE = 0;  // one line of body text
constexpr int SCROLL_PAGE = 1;  // the client height less one line
constexpr int SCROLL_ALL = 2;   // to the start or the end

struct KeyScroll {
  UINT key;
  int amount;     // SCROLL_
  int direction;  // -1 up, +1 down
};

constexpr KeyScroll KEY_SCROLLS[] = {
    {VK_UP, SCROLL_LINE, -1},  {VK_DOWN, SCROLL_LINE, 1}, {VK_PRIOR, SCROLL_PAGE, -1},
    {VK_NEXT, SCROLL_PAGE, 1}, {VK_HOME, SCROLL_ALL, -1}, {VK_END, SCROLL_ALL, 1},
};

// A wheel notch scrolls this many lines of body text, as desktops do by default.
constexpr int WHEEL_LINES = 3;

// A scroll bar button held down repeats its step: first after this delay, then at this
// interval, as long as the stylus stays on it.
constexpr UINT_PTR REPEAT_TIMER = 1;
constexpr UINT REPEAT_DELAY = 400;
constexpr UINT REPEAT_INTERVAL = 50;

// A press of the stylus until it is released.
struct Drag {
  bool active = false;
  bool moved = false;  // past DRAG_SLOP: the text follows the stylus, no link is followed
  int startY = 0;
  int startScroll = 0;
  std::u16string link;  // the target of the link pressed; empty for none
  // A press on the scroll bar: the part pressed, whether the stylus is on it now, and
  // where the thumb was when it was pressed.
  bool onBar = false;
  ScrollPart part = ScrollPart::None;
  bool onPart = false;
  int startThumb = 0;
};

struct Viewer {
  HWND window = nullptr;
  HelpDocument doc;
  HelpLayout layout;
  int scroll = 0;
  HFONT fonts[FONT_COUNT] = {};
  int ascent[FONT_COUNT] = {};
  HBRUSH linkBrush = nullptr;
  HDC measureDC = nullptr;  // a memory surface that measures text
  TextMeasure measure = {};
  Drag drag;
  HelpLayout wide;     // the layout for the whole client width
  int laidWidth = -1;  // the client width that `wide` is for
  bool bar = false;    // the document is taller than the window: the scroll bar shows
  int wheelRest = 0;   // the part of the wheel's turn not yet scrolled
};

Viewer viewer;

int MeasureWidth(void* context, int font, std::u16string_view text) {
  HDC dc = static_cast<HDC>(context);
  SelectObject(dc, viewer.fonts[font]);
  SIZE size{};
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void CreateFonts() {
  viewer.measureDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(viewer.measureDC, GetStockObject(SYSTEM_FONT));
  for (int i = 0; i < FONT_COUNT; ++i) {
    LOGFONT lf{};
    lf.lfHeight = FONT_SPECS[i].height;
    lf.lfWeight = FONT_SPECS[i].weight;
    lf.lfItalic = FONT_SPECS[i].italic;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t face[] = u"MS Sans Serif";
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    viewer.fonts[i] = CreateFontIndirect(&lf);
    SelectObject(viewer.measureDC, viewer.fonts[i]);
    TEXTMETRIC tm{};
    GetTextMetrics(viewer.measureDC, &tm);
    viewer.measure.lineHeight[i] = tm.tmHeight + tm.tmExternalLeading;
    viewer.ascent[i] = tm.tmAscent;
  }
  SelectObject(viewer.measureDC, old);
  viewer.measure.width = MeasureWidth;
  viewer.measure.context = viewer.measureDC;
  viewer.linkBrush = CreateSolidBrush(LINK_COLOR);
}

void DeleteFonts() {
  for (HFONT& font : viewer.fonts) {
    if (font != nullptr) DeleteObject(font);
    font = nullptr;
  }
  if (viewer.linkBrush != nullptr) DeleteObject(viewer.linkBrush);
  if (viewer.measureDC != nullptr) DeleteDC(viewer.measureDC);
  viewer.linkBrush = nullptr;
  viewer.measureDC = nullptr;
}

int ClientHeight() {
  RECT client{};
  GetClientRect(viewer.window, &client);
  return client.bottom - client.top;
}

void ScrollTo(int top) {
  top = std::clamp(top, 0, std::max(0, viewer.layout.height - ClientHeight()));
  if (top == viewer.scroll) return;
  viewer.scroll = top;
  InvalidateRect(viewer.window, nullptr, TRUE);
}

int BodyLine() {
  return std::max(1, viewer.measure.lineHeight[FONT_BODY]);
}

// A page: the client height less one line, so that a line of the last page stays in sight.
int PageStep() {
  return std::max(BodyLine(), ClientHeight() - BodyLine());
}

// The scroll bar as the window shows it now (all empty when it does not show).
ScrollBarGeometry Bar() {
  if (!viewer.bar) return ScrollBarGeometry{};
  RECT client{};
  GetClientRect(viewer.window, &client);
  return ScrollBarFor(client, viewer.layout.height, ClientHeight(), viewer.scroll);
}

// Lays the document out again for a new client size: for the whole width, and once more
// beside the scroll bar when it is taller than the window.
void FitWindow() {
  RECT client{};
  GetClientRect(viewer.window, &client);
  int width = client.right - client.left;
  bool newWidth = width != viewer.laidWidth;
  if (newWidth) {
    LayOutHelp(viewer.doc, width, viewer.measure, &viewer.wide);
    viewer.laidWidth = width;
  }
  bool bar = viewer.wide.height > ClientHeight();
  if (newWidth || bar != viewer.bar) {
    viewer.bar = bar;
    if (bar)
      LayOutHelp(viewer.doc, std::max(0, width - HELP_SCROLLBAR_WIDTH), viewer.measure,
                 &viewer.layout);
    else
      viewer.layout = viewer.wide;
    InvalidateRect(viewer.window, nullptr, TRUE);
  }
  ScrollTo(viewer.scroll);
}

void FollowLink(const std::u16string& target) {
  int top;
  if (FindAnchor(viewer.layout, target, &top)) ScrollTo(top - HELP_MARGIN);
}

void DrawPiece(HDC dc, const LaidText& t, int y) {
  SelectObject(dc, viewer.fonts[t.font]);
  SetTextColor(dc, t.link ? LINK_COLOR : GetSysColor(COLOR_WINDOWTEXT));
  ExtTextOut(dc, t.x, y, 0, nullptr, t.text.data(), static_cast<UINT>(t.text.size()), nullptr);
  if (!t.link) return;
  RECT underline{t.x, y + viewer.ascent[t.font] + 1, t.x + t.width, y + viewer.ascent[t.font] + 2};
  FillRect(dc, &underline, viewer.linkBrush);
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, viewer.fonts[FONT_BODY]);
  for (const LaidText& t : viewer.layout.texts) {
    int y = t.y - viewer.scroll;
    if (y + t.height > client.top && y < client.bottom) DrawPiece(dc, t, y);
  }
  for (RECT bullet : viewer.layout.bullets) {
    OffsetRect(&bullet, 0, -viewer.scroll);
    FillRect(dc, &bullet, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  SelectObject(dc, oldFont);
  if (viewer.bar)
    PaintScrollBar(dc, Bar(), viewer.drag.onPart ? viewer.drag.part : ScrollPart::None);
  EndPaint(window, &ps);
}

bool OnKeyDown(WPARAM key) {
  for (const KeyScroll& k : KEY_SCROLLS) {
    if (k.key != key) continue;
    int amount = k.amount == SCROLL_LINE   ? BodyLine()
                 : k.amount == SCROLL_PAGE ? PageStep()
                                           : viewer.layout.height;
    ScrollTo(viewer.scroll + k.direction * amount);
    return true;
  }
  return false;
}

// The wheel scrolls WHEEL_LINES lines a notch, a part of a notch its part of that; a turn
// the other way forgets what was left of the last.
void OnWheel(int turn) {
  if (turn == 0) return;
  if ((turn > 0) != (viewer.wheelRest > 0)) viewer.wheelRest = 0;
  viewer.wheelRest += turn;
  constexpr int PER_LINE = WHEEL_DELTA / WHEEL_LINES;
  int lines = viewer.wheelRest / PER_LINE;
  viewer.wheelRest -= lines * PER_LINE;
  ScrollTo(viewer.scroll - lines * BodyLine());
}

// One step of a pressed arrow button or of a press on the track.
void BarStep(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp:
      ScrollTo(viewer.scroll - BodyLine());
      break;
    case ScrollPart::LineDown:
      ScrollTo(viewer.scroll + BodyLine());
      break;
    case ScrollPart::PageUp:
      ScrollTo(viewer.scroll - PageStep());
      break;
    case ScrollPart::PageDown:
      ScrollTo(viewer.scroll + PageStep());
      break;
    default:
      break;
  }
}

// While the stylus stays on the part pressed (for the track: until the thumb has reached
// it), the step repeats.
void OnRepeat(HWND window) {
  Drag& d = viewer.drag;
  if (!d.active || d.part == ScrollPart::None || d.part == ScrollPart::Thumb) {
    KillTimer(window, REPEAT_TIMER);
    return;
  }
  SetTimer(window, REPEAT_TIMER, REPEAT_INTERVAL, nullptr);
  if (d.onPart) BarStep(d.part);
}

POINT StylusPoint(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

std::u16string LinkUnder(POINT client) {
  const LinkArea* link = LinkAt(viewer.layout, POINT{client.x, client.y + viewer.scroll});
  return link != nullptr ? link->target : std::u16string();
}

void OnPress(HWND window, POINT p) {
  SetCapture(window);
  ScrollBarGeometry g = Bar();
  ScrollPart part = ScrollPartAt(g, p);
  if (viewer.bar && PtInRect(&g.bar, p)) {
    Drag& d = viewer.drag;
    d = Drag{true, false, p.y, viewer.scroll, {}};
    d.onBar = true;
    d.part = part;
    d.onPart = true;
    d.startThumb = g.thumb.top;
    if (part == ScrollPart::None || part == ScrollPart::Thumb) return;
    BarStep(part);
    SetTimer(window, REPEAT_TIMER, REPEAT_DELAY, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    return;
  }
  viewer.drag = Drag{true, false, p.y, viewer.scroll, LinkUnder(p)};
}

// The thumb follows the stylus; on a button or the track, the stylus may leave the part
// pressed and come back.
void OnBarMove(POINT p) {
  Drag& d = viewer.drag;
  if (d.part == ScrollPart::None) return;
  if (d.part == ScrollPart::Thumb) {
    ScrollTo(
        TopForThumb(Bar(), d.startThumb + p.y - d.startY, viewer.layout.height, ClientHeight()));
    return;
  }
  bool on = ScrollPartAt(Bar(), p) == d.part;
  if (on == d.onPart) return;
  d.onPart = on;
  InvalidateRect(viewer.window, nullptr, FALSE);
}

void OnMove(POINT p) {
  Drag& d = viewer.drag;
  if (!d.active) return;
  if (d.onBar) {
    OnBarMove(p);
    return;
  }
  int dy = p.y - d.startY;
  if (!d.moved && std::abs(dy) < DRAG_SLOP) return;
  d.moved = true;
  ScrollTo(d.startScroll - dy);
}

void OnRelease(POINT p) {
  Drag d = viewer.drag;
  viewer.drag = Drag{};
  if (!d.active) return;
  ReleaseCapture();
  if (d.onBar) {
    KillTimer(viewer.window, REPEAT_TIMER);
    InvalidateRect(viewer.window, nullptr, FALSE);
    return;
  }
  if (!d.moved && !d.link.empty() && LinkUnder(p) == d.link) FollowLink(d.link);
}

void OnDestroy() {
  DeleteFonts();
  viewer = Viewer{};
  PostQuitMessage(0);
}

LRESULT HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      viewer.window = window;
      CreateFonts();
      return 0;
    case WM_SIZE:
      FitWindow();
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(wParam)) return 0;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      OnPress(window, StylusPoint(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMove(StylusPoint(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnRelease(StylusPoint(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      if (viewer.drag.onBar) InvalidateRect(window, nullptr, FALSE);
      viewer.drag = Drag{};
      KillTimer(window, REPEAT_TIMER);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == REPEAT_TIMER) OnRepeat(window);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// Reads a regular file of at most MAX_HELP_BYTES; false for anything else.
bool ReadHelpFile(const std::string& path, std::string* text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size <= static_cast<off_t>(MAX_HELP_BYTES);
  if (ok) {
    text->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < text->size()) {
      ssize_t n = read(fd, text->data() + done, text->size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
  }
  close(fd);
  return ok;
}

// The viewer's texts in the language, German for one without its own.
const ViewerTexts& TextsFor(const std::string& language) {
  for (const ViewerTexts& t : VIEWER_TEXTS)
    if (language == t.language) return t;
  return VIEWER_TEXTS[0];
}

HelpDocument MessageDocument(const ViewerTexts& texts, const std::u16string& message) {
  HelpDocument doc;
  doc.title = texts.title;
  HelpBlock block;
  block.runs.push_back({message, 0, {}});
  doc.blocks.push_back(std::move(block));
  return doc;
}

HelpDocument LoadHelp(LPCWSTR commandLine, const std::vector<std::string>& folders) {
  // A help file in the user's language lies in lang/<code>/ of a folder; the German one,
  // and any other where no translation lies, in the folder itself.
  std::string language = UserLanguage();
  const ViewerTexts& texts = TextsFor(language);
  std::u16string name = proc::CommandLineFile(commandLine);
  std::string path, text, error;
  if (!proc::FindInFolders(Utf16ToUtf8(name), LanguageFolders(language, folders), &path))
    return MessageDocument(texts, texts.notFound[0] + name + texts.notFound[1]);
  HelpDocument doc;
  if (!ReadHelpFile(path, &text) || !ParseHelp(text, &doc, &error))
    return MessageDocument(texts, texts.unreadable[0] + name + texts.unreadable[1]);
  if (doc.title.empty()) doc.title = texts.title;
  return doc;
}

}  // namespace

std::vector<std::string> HelpFolders() {
  return proc::ProgramFolders();
}

HWND OpenHelpWindow(HINSTANCE instance, LPCWSTR commandLine,
                    const std::vector<std::string>& folders) {
  if (viewer.window != nullptr) return nullptr;  // one window at a time
  WNDCLASS wc = {};
  wc.lpfnWndProc = HelpWindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = HELP_WINDOW_CLASS;
  RegisterClass(&wc);  // fails harmlessly when the class is already there
  HelpDocument doc = LoadHelp(commandLine, folders);
  HWND window =
      CreateWindow(HELP_WINDOW_CLASS, doc.title.c_str(), WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0,
                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  viewer.doc = std::move(doc);
  viewer.laidWidth = -1;
  FitWindow();
  return window;
}

const HelpDocument& ShownHelpDocument() {
  return viewer.doc;
}

const HelpLayout& ShownHelpLayout() {
  return viewer.layout;
}

int HelpScrollTop() {
  return viewer.scroll;
}

ScrollBarGeometry ShownScrollBar() {
  return Bar();
}
