// The texts of a language component fit where the program shows them, measured with the
// fonts the program shows them in: each label and static of the dialogs as the program's
// own dialog procedures set them up, the splash texts, the about text and every credit
// line, and the menu bar titles and their popups in the real command band of a narrow and
// of a wide screen. The English component must fit everywhere; the German one, whose
// texts are given, is measured the same way and must show exactly the known misfits
// (today none).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/dlgload.h"
#include "dialogs/about.h"
#include "dialogs/bestlist.h"
#include "dialogs/newgame.h"
#include "dialogs/settingsdlg.h"
#include "dialogs/splash.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/ui/look.h"
#include "platform/window.h"
#include "shell/cmdband.h"
#include "tests/content/reader.h"
#include "tests/english/component.h"

namespace {

constexpr int GLYPH_GAP = 4;       // the button's room between its check or radio glyph and label
constexpr int GROUP_MARGINS = 12;  // a group box's label starts 8 pixels in and keeps 4 at the end
constexpr int SPLASH_TEMPLATE = 101;  // the program's own splash dialog
constexpr int ABOUT_TEMPLATE = 108;
constexpr UINT FIRST_CREDIT = 31, LAST_CREDIT = 70;
constexpr int WIDE_SCREEN = 640;
constexpr int NARROW_SCREEN = 240;

// A text that needs more room than it has.
struct Misfit {
  std::string where;
  std::u16string text;
  int need, room;  // pixels
};

std::ostream& operator<<(std::ostream& os, const Misfit& m) {
  return os << m.where << ": \"" << Narrow(m.text) << "\" needs " << m.need << " pixels, has "
            << m.room;
}

using Misfits = std::vector<Misfit>;

// ---------------------------------------------------------------------------------------
// Measuring

std::u16string WindowText(HWND hwnd) {
  WCHAR text[256] = {};
  GetWindowText(hwnd, text, 256);
  return text;
}

// A label as a button shows it: single ampersands dropped, "&&" shown as one.
std::u16string Shown(const std::u16string& label) {
  std::u16string s;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == u'&' && i + 1 < label.size()) ++i;
    s.push_back(label[i]);
  }
  return s;
}

// A memory context with a font selected, for measuring.
struct Ruler {
  HDC dc;
  HGDIOBJ old;

  explicit Ruler(HFONT font)
      : dc(CreateCompatibleDC(nullptr)),
        old(SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT))) {}
  ~Ruler() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  SIZE Line(const std::u16string& text) const {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  }
  int Height() const {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight;
  }
  // The box that word-wrapped text takes within `width`.
  RECT Wrapped(const std::u16string& text, int width, UINT format) const {
    RECT r{0, 0, width, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
             format | DT_WORDBREAK | DT_CALCRECT);
    return r;
  }
};

HFONT FontOf(HWND hwnd) {
  return reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
}

// One control of a dialog against its text, by the kind of control the template made.
void MeasureControl(HWND control, WORD atom, const std::string& where, Misfits& out) {
  std::u16string text = WindowText(control);
  if (text.empty()) return;
  RECT r{};
  GetClientRect(control, &r);
  Ruler ruler(FontOf(control));
  DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  auto check = [&](int need, int room) {
    if (need > room) out.push_back({where, text, need, room});
  };
  if (atom == DLGCLASS_BUTTON) {
    DWORD type = style & 0x0F;
    int label = ruler.Line(Shown(text)).cx;
    if (type == BS_GROUPBOX) {
      check(label + GROUP_MARGINS, r.right);
    } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
               type == BS_AUTO3STATE) {
      check(ui::CHECK_SIZE + GLYPH_GAP + label, r.right);
      check(ruler.Height(), r.bottom);
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      check(ui::RADIO_SIZE + GLYPH_GAP + label, r.right);
      check(ruler.Height(), r.bottom);
    } else {
      check(label + 4, r.right);  // inside the two-pixel edge
    }
  } else if (atom == DLGCLASS_STATIC) {
    DWORD type = style & SS_TYPEMASK;
    UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    if (type == SS_LEFTNOWORDWRAP) {
      check(ruler.Line(prefix ? text : Shown(text)).cx, r.right);
    } else if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
      RECT box = ruler.Wrapped(text, r.right, prefix);
      check(box.right, r.right);  // a word longer than the line
      check(box.bottom, r.bottom);
    }
  }
}

// Every control of a dialog window against the template it was made from, in order. A
// control with a text has the template's size in dialog units, mapped to pixels.
void MeasureDialog(HWND dialog, const Dialog& layout, const std::string& where, Misfits& out) {
  HWND control = GetWindow(dialog, GW_CHILD);
  for (const DialogItem& item : layout.items) {
    std::string at = where + " control " + std::to_string(item.id);
    ASSERT_NE(control, nullptr) << where << ": fewer controls than the template";
    ASSERT_EQ(GetDlgCtrlID(control), static_cast<WORD>(item.id)) << at << ": out of order";
    WORD atom = item.className.isOrdinal ? item.className.ordinal : 0;
    if (!item.title.isOrdinal && (atom == DLGCLASS_BUTTON || atom == DLGCLASS_STATIC)) {
      RECT size{0, 0, item.cx, item.cy}, client{};
      MapDialogRect(dialog, &size);
      GetClientRect(control, &client);
      EXPECT_EQ(client.right, size.right) << at;
      EXPECT_EQ(client.bottom, size.bottom) << at;
      MeasureControl(control, atom, at, out);
    }
    control = GetWindow(control, GW_HWNDNEXT);
  }
}

Dialog Layout(HMODULE module, int id) {
  Dialog d;
  std::string error;
  EXPECT_TRUE(ParseDialog(ResourceBytes(module, RT_DIALOG, static_cast<WORD>(id)), d, error))
      << error;
  return d;
}

// ---------------------------------------------------------------------------------------
// The places texts are shown

// A dialog of the component with the program's procedure, which sets fonts and texts.
struct DialogUse {
  int id;
  DLGPROC proc;
};

const DialogUse DIALOGS[] = {
    {103, NewGameProc},
    {104, SettingsProc},
    {125, BestListProc},
    {126, PlayerNameProc},
};

// Closes a modeless dialog as its close button would, which lets its procedure free what
// it made, and then destroys it.
void Close(HWND dialog) {
  SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  if (IsWindow(dialog)) DestroyWindow(dialog);
}

void MeasureDialogs(HMODULE module, Misfits& out) {
  for (const DialogUse& use : DIALOGS) {
    HWND dialog = CreateDialogFromResource(module, use.id, mainWindow, use.proc);
    ASSERT_NE(dialog, nullptr) << "dialog " << use.id;
    std::string where = "dialog " + std::to_string(use.id);
    MeasureDialog(dialog, Layout(module, use.id), where, out);
    Close(dialog);
  }
}

// Strings 2 and 3 in the program's splash dialog.
void MeasureSplash(Misfits& out) {
  HWND splash = CreateDialogFromResource(programModule, SPLASH_TEMPLATE, mainWindow, SplashProc);
  ASSERT_NE(splash, nullptr);
  MeasureDialog(splash, Layout(programModule, SPLASH_TEMPLATE), "splash", out);
  DestroyWindow(splash);
}

bool IsRule(const std::u16string& line) {
  return !line.empty() && line.find_first_not_of(u'-') == std::u16string::npos;
}

// The about text wraps within the area right of the icon; each credit line is one line of
// it. A rule of dashes is meant to run across the whole area and is cut at its edges.
void MeasureAbout(HMODULE module, Misfits& out) {
  HWND about = CreateDialogFromResource(module, ABOUT_TEMPLATE, mainWindow, AboutProc);
  ASSERT_NE(about, nullptr);
  int width = aboutTextArea.right - aboutTextArea.left;
  int height = aboutTextArea.bottom - aboutTextArea.top;
  Ruler ruler(FontOf(about));
  RECT box = ruler.Wrapped(aboutText, width, DT_LEFT);
  if (box.right > width) out.push_back({"about text", aboutText, box.right, width});
  if (box.bottom > height) out.push_back({"about text", aboutText, box.bottom, height});
  for (UINT id = FIRST_CREDIT; id <= LAST_CREDIT; ++id) {
    std::u16string line = ComponentString(module, id);
    int need = ruler.Line(line).cx;
    if (!IsRule(line) && need > width)
      out.push_back({"credit line " + std::to_string(id), line, need, width});
  }
  DestroyWindow(about);
}

// The menu bar titles lie within their band's command bar, and each popup within the
// screen.
void MeasureMenu(HWND bar, HMENU menu, const std::string& where, Misfits& out) {
  RECT room{};
  GetWindowRect(bar, &room);
  int screen = GetSystemMetrics(SM_CXSCREEN);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    WCHAR title[64] = {};
    GetMenuString(menu, static_cast<UINT>(i), title, 64, MF_BYPOSITION);
    std::string at = where + " title " + std::to_string(i);
    RECT r{};
    ASSERT_TRUE(GetMenuItemRect(bar, menu, static_cast<UINT>(i), &r)) << at;
    if (r.right > room.right)
      out.push_back({at, title, r.right - room.left, room.right - room.left});
    headless::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    headless::RunUntilIdle();
    HWND popup = FindWindow(u"CommandBarMenu", nullptr);
    ASSERT_NE(popup, nullptr) << at << " opens no popup";
    RECT p{};
    GetWindowRect(popup, &p);
    if (p.left < 0 || p.right > screen)
      out.push_back({at + " popup", title, p.right - p.left, screen});
    headless::Key(VK_ESCAPE);
    headless::RunUntilIdle();
    if (IsWindow(popup)) DestroyWindow(popup);
  }
}

// ---------------------------------------------------------------------------------------
// The cases

void MeasureWideMenu(HMODULE, Misfits& out) {
  MeasureMenu(CommandBands_GetCommandBar(commandBands, 0), menuHandle, "wide menu", out);
}

void MeasureNarrowMenu(HMODULE, Misfits& out) {
  MeasureMenu(CommandBands_GetCommandBar(commandBands, 0), menuHandle, "narrow menu", out);
}

void MeasureSplashOf(HMODULE, Misfits& out) {
  MeasureSplash(out);
}

// Where a component's texts are shown, and on what screen.
struct Place {
  const char* name;
  int screenWidth;
  bool commandBand;  // the main window gets the program's command band
  void (*measure)(HMODULE component, Misfits& out);
};

void PrintTo(const Place& place, std::ostream* os) {
  *os << place.name;
}

const Place PLACES[] = {
    {"Dialogs", WIDE_SCREEN, false, MeasureDialogs},
    {"Splash", WIDE_SCREEN, false, MeasureSplashOf},
    {"AboutBox", WIDE_SCREEN, false, MeasureAbout},
    {"WideMenu", WIDE_SCREEN, true, MeasureWideMenu},
    {"NarrowMenu", NARROW_SCREEN, true, MeasureNarrowMenu},
};

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND || msg == WM_CLOSE || msg == WM_HELP) return 0;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A headless screen with a main window, the program's own module and a language component
// in use, and the command band where the case asks for it.
class Fit : public ::testing::Test {
 protected:
  void Open(HMODULE component, int screenWidth, bool commandBand) {
    ASSERT_NE(component, nullptr) << "a language component did not load";
    headless::Start(screenWidth, 240);
    programModule = GetModuleHandle(nullptr);
    langModule = component;
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = u"EnglishFitTestMain";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    RegisterClass(&wc);
    mainWindow = CreateWindow(u"EnglishFitTestMain", u"The Tessel", WS_VISIBLE, 0, 0, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, programModule, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    if (!commandBand) return;
    BuildToolTips();
    CreateCommandBands(mainWindow);
    headless::RunUntilIdle();
    ASSERT_NE(menuHandle, nullptr);
  }

  void TearDown() override {
    headless::Stop();
    FreeToolTips();
    commandBands = nullptr;
    menuHandle = nullptr;
    toolbarHandle = nullptr;
    mainWindow = nullptr;
    langModule = nullptr;
  }
};

class FitPlace : public Fit, public ::testing::WithParamInterface<Place> {
 protected:
  Misfits MeasureIn(HMODULE component) {
    Misfits out;
    Open(component, GetParam().screenWidth, GetParam().commandBand);
    if (!HasFatalFailure()) GetParam().measure(component, out);
    return out;
  }
};

TEST_P(FitPlace, EveryEnglishTextFits) {
  for (const Misfit& m : MeasureIn(EnglishComponent())) ADD_FAILURE() << m;
}

// The German texts are given and stay as they are, so one that does not fit is not mended
// but known: listed here by its place, where it is shown and its text. Today every German
// text fits. A text that stops fitting, or a listed one that fits again, fails the test, so
// that a change of the texts, the fonts or the layout is seen in either direction.
struct KnownMisfit {
  const char* place;
  const char* where;
  const char16_t* text;
};

const std::vector<KnownMisfit> KNOWN_GERMAN_MISFITS = {};

TEST_P(FitPlace, GermanTextsThatDoNotFitAreTheKnownOnes) {
  std::vector<std::string> known, found;
  for (const KnownMisfit& k : KNOWN_GERMAN_MISFITS)
    if (std::string(k.place) == GetParam().name)
      known.push_back(std::string(k.where) + ": \"" + Narrow(k.text) + "\"");
  for (const Misfit& m : MeasureIn(GermanComponent())) {
    found.push_back(m.where + ": \"" + Narrow(m.text) + "\"");
    RecordProperty("german_misfit", ::testing::PrintToString(m));
  }
  std::sort(known.begin(), known.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, known) << "German texts that do not fit (kept as given) changed";
}

INSTANTIATE_TEST_SUITE_P(Places, FitPlace, ::testing::ValuesIn(PLACES),
                         [](const auto& info) { return std::string(info.param.name); });

// The measuring catches texts too long for their controls: a label wider than its check
// box or radio button, a static that wraps below its bottom, a word wider than its static.
struct OverlongCase {
  int dialog;
  DLGPROC proc;
  int control;
  const char16_t* text;
};

const OverlongCase OVERLONG[] = {
    {104, SettingsProc, 1014, u"&Sound effects"},
    {104, SettingsProc, 1009, u"&normal speed"},
    {125, BestListProc, 1021, u"Playing time"},
    {125, BestListProc, 1022, u"Spielerinnenundspielerverzeichnisnamensliste"},
};

TEST_F(Fit, AnOverlongTextIsCaught) {
  Open(EnglishComponent(), WIDE_SCREEN, false);
  for (const OverlongCase& c : OVERLONG) {
    SCOPED_TRACE(Narrow(c.text));
    HWND dialog = CreateDialogFromResource(langModule, c.dialog, mainWindow, c.proc);
    ASSERT_NE(dialog, nullptr);
    std::string where = "dialog " + std::to_string(c.dialog);
    std::string control = where + " control " + std::to_string(c.control);
    auto names = [&](const Misfits& misfits) {
      return std::any_of(misfits.begin(), misfits.end(),
                         [&](const Misfit& m) { return m.where == control; });
    };
    Misfits before, after;
    MeasureDialog(dialog, Layout(langModule, c.dialog), where, before);
    SetDlgItemText(dialog, c.control, c.text);
    MeasureDialog(dialog, Layout(langModule, c.dialog), where, after);
    Close(dialog);
    EXPECT_FALSE(names(before));
    EXPECT_TRUE(names(after));
  }
}

}  // namespace
