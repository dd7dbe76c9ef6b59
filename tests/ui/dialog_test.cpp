// The dialog manager and its controls on the headless host: modal and modeless dialogs from
// templates, radio groups, check boxes, the edit, the caption buttons, the dialog keys, and
// timers that keep firing while a dialog is open.
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/headless.h"
#include "tests/ui/owner.h"
#include "tests/ui/template_builder.h"

namespace {

// Shared by the modal templates: a captioned popup with a system menu, centred by the dialog
// manager, using the template's font.
constexpr DWORD MODAL_STYLE =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;

// The radio dialog's buttons, numbered as the new-game dialog's.
constexpr int ID_WHITE_PERSON = 1003;
constexpr int ID_WHITE_COMPUTER = 1004;
constexpr int ID_BLACK_PERSON = 1005;
constexpr int ID_BLACK_COMPUTER = 1006;
// The form dialog's controls.
constexpr int ID_CHECK = 1014;
constexpr int ID_EDIT = 1019;
constexpr int ID_LABEL = 1030;
constexpr int ID_BUTTON = 1040;

// What the test dialog procedure saw.
struct Probe {
  HWND dialog = nullptr;
  LPARAM initParam = 0;
  // What ProbeProc returns from WM_INITDIALOG; with FALSE it first puts the focus on the edit
  // itself, so the manager must leave the focus alone.
  BOOL initResult = TRUE;
  std::vector<std::pair<int, int>> commands;  // id, notification
  std::vector<UINT> messages;                 // paint, stylus and destroy messages
};
// Global because ProbeProc is a plain function without context; SetUp resets it, and tests that
// open several dialogs reset it again before each one.
Probe probe;

// Records what the dialog manager delivers, so tests check behaviour afterwards from probe instead
// of inside the procedure. IDOK and IDCANCEL end the dialog with their own id as the result, which
// is how caption buttons, Enter, Escape and WM_QUIT show up in Run's return value. The remaining
// messages return FALSE, leaving them to the default handling.
BOOL ProbeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      probe.dialog = dialog;
      probe.initParam = lParam;
      if (!probe.initResult) SetFocus(GetDlgItem(dialog, ID_EDIT));
      return probe.initResult;
    case WM_COMMAND:
      probe.commands.push_back({LOWORD(wParam), HIWORD(wParam)});
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    case WM_PAINT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_DESTROY:
      probe.messages.push_back(msg);
      return FALSE;
    default:
      return FALSE;
  }
}

// Counted by CountTick, the callback of the timer in TimersKeepFiringWhileADialogIsOpen; SetUp
// sets it back to zero.
int timerTicks = 0;
void CountTick(HWND, UINT, UINT_PTR, DWORD) {
  ++timerTicks;
}

bool Saw(UINT msg) {
  for (UINT m : probe.messages)
    if (m == msg) return true;
  return false;
}

bool SawCommand(int id, int code) {
  for (auto [i, c] : probe.commands)
    if (i == id && c == code) return true;
  return false;
}

// Screen coordinates, since the rectangle comes from GetWindowRect; halves are rounded down by
// integer division.
POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Reads probe.dialog, so it only works in a step that runs after WM_INITDIALOG.
void TapItem(int id) {
  POINT p = CentreOf(GetDlgItem(probe.dialog, id));
  headless::Tap(p.x, p.y);
}

// The centre of the part of the window's frame that answers `hit`.
POINT FindFramePart(HWND hwnd, LRESULT hit) {
  // Every pixel of the window's rectangle is asked through WM_NCHITTEST, and the matches are
  // averaged. For example, a part covering x 90 to 99 and y 5 to 14 sums to 945 and 95 over 10
  // points, giving (94, 9). A missing part gives (-1, -1), which callers check.
  RECT r;
  GetWindowRect(hwnd, &r);
  long sx = 0, sy = 0, n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (SendMessage(hwnd, WM_NCHITTEST, 0,
                      MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))) == hit) {
        sx += x;
        sy += y;
        ++n;
      }
  if (n == 0) return {-1, -1};
  return {static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
}

class DialogTest : public ::testing::Test {
 protected:
  // Both globals are cleared before the owner is made, so nothing from an earlier test leaks into
  // WM_INITDIALOG.
  void SetUp() override {
    probe = Probe{};
    timerTicks = 0;
    owner = StartWithOwner();
  }
  void TearDown() override { headless::Stop(); }

  // Blocks until EndDialog; the steps queued with headless::Then before the call are what act on
  // the dialog while it runs.
  INT_PTR Run(const TemplateBuilder& b, LPARAM param = 0) {
    return DialogBoxIndirectParamSized(nullptr, b.Template(), b.Size(), owner, ProbeProc, param);
  }

  HWND owner = nullptr;
};

// Two groups of two radio buttons inside group boxes, as the new-game dialog has them.
TemplateBuilder RadioDialog() {
  // WS_EX_CAPTIONOKBTN adds the caption OK button used by CaptionButtonsSendOkAndCancel. The group
  // boxes come last in the template and lie over the radio buttons.
  TemplateBuilder b(MODAL_STYLE, WS_EX_CAPTIONOKBTN, 148, 61, u"Radio");
  // WS_GROUP on the first button of each pair starts a new group, so checking one pair leaves the
  // other as it was.
  b.Item(DLGCLASS_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 16, 21, 41, 10, ID_WHITE_PERSON,
         u"Mensch");
  b.Item(DLGCLASS_BUTTON, BS_AUTORADIOBUTTON, 16, 36, 46, 10, ID_WHITE_COMPUTER, u"Computer");
  b.Item(DLGCLASS_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 86, 21, 41, 10, ID_BLACK_PERSON,
         u"Mensch");
  b.Item(DLGCLASS_BUTTON, BS_AUTORADIOBUTTON, 86, 36, 46, 10, ID_BLACK_COMPUTER, u"Computer");
  b.Item(DLGCLASS_BUTTON, BS_GROUPBOX, 80, 7, 59, 47, 0xFFFF, u"Spieler schwarz");
  b.Item(DLGCLASS_BUTTON, BS_GROUPBOX, 7, 7, 59, 47, 0xFFFF, u"Spieler weiß");
  return b;
}

// A check box, an edit and a push button with tab stops, and a static without one.
TemplateBuilder FormDialog() {
  // Tab order follows the template: check box, edit, push button; the static has no tab stop and
  // is skipped.
  TemplateBuilder b(MODAL_STYLE, 0, 160, 80, u"Form");
  // The ampersand makes T the check box's mnemonic, pressed in MnemonicPressesItsButton.
  b.Item(DLGCLASS_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 60, 10, ID_CHECK, u"&Ton");
  b.Item(DLGCLASS_STATIC, SS_LEFT, 7, 22, 40, 8, ID_LABEL, u"Name:");
  b.Item(DLGCLASS_EDIT, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 20, 100, 12, ID_EDIT);
  b.Item(DLGCLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, 7, 50, 50, 14, ID_BUTTON, u"Knopf");
  return b;
}

TEST_F(DialogTest, ModalDialogPassesTheParameterAndReturnsTheEndResult) {
  TemplateBuilder b(MODAL_STYLE, 0, 100, 50, u"Plain");
  bool ownerDisabled = false, shown = false;
  headless::Then([&] {
    ownerDisabled = !IsWindowEnabled(owner);
    shown = IsWindowVisible(probe.dialog);
    EndDialog(probe.dialog, 42);
  });
  // Run returns the value given to EndDialog in the step, 42, not IDOK or IDCANCEL.
  EXPECT_EQ(Run(b, 1234), 42);
  EXPECT_EQ(probe.initParam, 1234);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(shown);  // a modal dialog is shown without WS_VISIBLE
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(probe.dialog));
  EXPECT_TRUE(Saw(WM_DESTROY));
  EXPECT_TRUE(Saw(WM_PAINT));
}

TEST_F(DialogTest, ClientAreaAndControlsFollowTheDialogUnits) {
  TemplateBuilder b = FormDialog();
  // expected and expectedEdit start in dialog units; MapDialogRect turns them into pixels inside
  // the step, while the dialog still exists.
  RECT client{}, expected{0, 0, 160, 80}, edit{}, expectedEdit{50, 20, 150, 32};
  POINT centre{}, editAt{};
  headless::Then([&] {
    GetClientRect(probe.dialog, &client);
    MapDialogRect(probe.dialog, &expected);
    MapDialogRect(probe.dialog, &expectedEdit);
    GetWindowRect(GetDlgItem(probe.dialog, ID_EDIT), &edit);
    editAt = {edit.left, edit.top};
    ScreenToClient(probe.dialog, &editAt);
    centre = CentreOf(probe.dialog);
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(client.right, expected.right);
  EXPECT_EQ(client.bottom, expected.bottom);
  EXPECT_GT(expected.right, 160);  // the font's base units make a unit more than a pixel
  EXPECT_EQ(editAt.x, expectedEdit.left);
  EXPECT_EQ(editAt.y, expectedEdit.top);
  EXPECT_EQ(edit.right - edit.left, expectedEdit.right - expectedEdit.left);
  EXPECT_NEAR(centre.x, 240, 1);  // DS_CENTER
  EXPECT_NEAR(centre.y, 120, 1);
}

TEST_F(DialogTest, EveryControlGetsTheDialogFont) {
  TemplateBuilder b = FormDialog();
  HFONT dialogFont = nullptr;
  std::vector<HFONT> fonts;
  headless::Then([&] {
    dialogFont = reinterpret_cast<HFONT>(SendMessage(probe.dialog, WM_GETFONT, 0, 0));
    for (int id : {ID_CHECK, ID_LABEL, ID_EDIT, ID_BUTTON})
      fonts.push_back(
          reinterpret_cast<HFONT>(SendDlgItemMessage(probe.dialog, id, WM_GETFONT, 0, 0)));
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  ASSERT_NE(dialogFont, nullptr);
  for (HFONT f : fonts) EXPECT_EQ(f, dialogFont);
}

TEST_F(DialogTest, RadioButtonsClearOnlyTheirOwnGroup) {
  TemplateBuilder b = RadioDialog();
  std::vector<UINT> afterFirst, afterSecond;
  // The four radio ids are consecutive, so the vector is white person, white computer, black
  // person, black computer.
  auto states = [] {
    std::vector<UINT> s;
    for (int id = ID_WHITE_PERSON; id <= ID_BLACK_COMPUTER; ++id)
      s.push_back(IsDlgButtonChecked(probe.dialog, id));
    return s;
  };
  // Both groups start on person; tapping white computer gives {0, 1, 1, 0}, and then tapping black
  // computer leaves white alone, giving {0, 1, 0, 1}.
  headless::Then([&] {
    CheckRadioButton(probe.dialog, ID_WHITE_PERSON, ID_WHITE_COMPUTER, ID_WHITE_PERSON);
    CheckRadioButton(probe.dialog, ID_BLACK_PERSON, ID_BLACK_COMPUTER, ID_BLACK_PERSON);
    TapItem(ID_WHITE_COMPUTER);  // through the group box that lies over it
  });
  headless::Then([&] {
    afterFirst = states();
    TapItem(ID_BLACK_COMPUTER);
  });
  headless::Then([&] {
    afterSecond = states();
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(afterFirst, (std::vector<UINT>{0, 1, 1, 0}));
  EXPECT_EQ(afterSecond, (std::vector<UINT>{0, 1, 0, 1}));
  EXPECT_TRUE(SawCommand(ID_WHITE_COMPUTER, BN_CLICKED));
  EXPECT_TRUE(SawCommand(ID_BLACK_COMPUTER, BN_CLICKED));
}

TEST_F(DialogTest, ArrowKeysMoveAndCheckWithinARadioGroup) {
  TemplateBuilder b = RadioDialog();
  std::vector<UINT> after;
  headless::Then([&] {
    CheckRadioButton(probe.dialog, ID_WHITE_PERSON, ID_WHITE_COMPUTER, ID_WHITE_PERSON);
    SetFocus(GetDlgItem(probe.dialog, ID_WHITE_PERSON));
    // Down moves from white person to white computer and checks it; the black pair was never
    // checked, so the result is {0, 1, 0, 0}.
    headless::Key(VK_DOWN);
  });
  headless::Then([&] {
    for (int id = ID_WHITE_PERSON; id <= ID_BLACK_COMPUTER; ++id)
      after.push_back(IsDlgButtonChecked(probe.dialog, id));
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(after, (std::vector<UINT>{0, 1, 0, 0}));
}

TEST_F(DialogTest, AutoCheckBoxTogglesOnEachTapAndSpace) {
  TemplateBuilder b = FormDialog();
  std::vector<UINT> seen;
  // Tap checks, tap clears, Space checks again, and CheckDlgButton clears: {1, 0, 1, 0}.
  headless::Then([&] { TapItem(ID_CHECK); });
  headless::Then([&] {
    seen.push_back(IsDlgButtonChecked(probe.dialog, ID_CHECK));
    TapItem(ID_CHECK);
  });
  headless::Then([&] {
    seen.push_back(IsDlgButtonChecked(probe.dialog, ID_CHECK));
    SetFocus(GetDlgItem(probe.dialog, ID_CHECK));
    headless::Key(VK_SPACE);
  });
  headless::Then([&] {
    seen.push_back(IsDlgButtonChecked(probe.dialog, ID_CHECK));
    CheckDlgButton(probe.dialog, ID_CHECK, BST_UNCHECKED);
    seen.push_back(IsDlgButtonChecked(probe.dialog, ID_CHECK));
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(seen, (std::vector<UINT>{1, 0, 1, 0}));
}

TEST_F(DialogTest, PushButtonLooksPressedOnlyWhileTheStylusIsOnIt) {
  TemplateBuilder b = FormDialog();
  LRESULT down = 0, away = 0;
  headless::Then([&] {
    POINT p = CentreOf(GetDlgItem(probe.dialog, ID_BUTTON));
    headless::Press(p.x, p.y);
  });
  headless::Then([&] {
    down = SendDlgItemMessage(probe.dialog, ID_BUTTON, BM_GETSTATE, 0, 0);
    // Moving away while still pressed must drop BST_PUSHED, and releasing elsewhere must not send
    // BN_CLICKED.
    headless::Move(5, 5);
  });
  headless::Then([&] {
    away = SendDlgItemMessage(probe.dialog, ID_BUTTON, BM_GETSTATE, 0, 0);
    headless::Release(5, 5);  // released elsewhere: no click
  });
  headless::Then([&] { EndDialog(probe.dialog, 0); });
  Run(b);
  EXPECT_TRUE(down & BST_PUSHED);
  EXPECT_FALSE(away & BST_PUSHED);
  EXPECT_FALSE(SawCommand(ID_BUTTON, BN_CLICKED));
}

TEST_F(DialogTest, EditTakesTypingBackspaceAndItsLimit) {
  TemplateBuilder b = FormDialog();
  std::u16string typed, erased, limited;
  headless::Then([&] {
    SetFocus(GetDlgItem(probe.dialog, ID_EDIT));
    // "abc" minus the last character by backspace gives "ab"; with a limit of 3 only the "x" of
    // "xyz" fits, giving "abx" and EN_MAXTEXT.
    headless::Type(u"abc");
    headless::Key(VK_BACK);
  });
  headless::Then([&] {
    typed = u"";
    WCHAR buf[40];
    GetDlgItemText(probe.dialog, ID_EDIT, buf, 40);
    erased = buf;
    SendDlgItemMessage(probe.dialog, ID_EDIT, EM_LIMITTEXT, 3, 0);
    headless::Type(u"xyz");
  });
  headless::Then([&] {
    WCHAR buf[40];
    GetDlgItemText(probe.dialog, ID_EDIT, buf, 40);
    limited = buf;
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(erased, u"ab");
  EXPECT_EQ(limited, u"abx");  // the fourth character is refused
  EXPECT_TRUE(SawCommand(ID_EDIT, EN_CHANGE));
  EXPECT_TRUE(SawCommand(ID_EDIT, EN_MAXTEXT));
}

TEST_F(DialogTest, EditMovesTheCaretAndReplacesASelection) {
  TemplateBuilder b = FormDialog();
  std::u16string text;
  DWORD start = 0, end = 0;
  headless::Then([&] {
    SetFocus(GetDlgItem(probe.dialog, ID_EDIT));
    headless::Type(u"hello");
    // "hello" with Home and Delete leaves "ello"; End puts the caret at 4, and two shifted Left
    // presses select 2 to 4, "lo", which "p!" then replaces.
    headless::Key(VK_HOME);
    headless::Key(VK_DELETE);  // "ello"
    headless::Key(VK_END);
    headless::KeyDown(VK_SHIFT);
    headless::Key(VK_LEFT);
    headless::Key(VK_LEFT);
    headless::KeyUp(VK_SHIFT);
  });
  headless::Then([&] {
    SendDlgItemMessage(probe.dialog, ID_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
    headless::Type(u"p!");  // replaces "lo"
  });
  headless::Then([&] {
    WCHAR buf[40];
    GetDlgItemText(probe.dialog, ID_EDIT, buf, 40);
    text = buf;
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(text, u"elp!");
}

TEST_F(DialogTest, EditSelectionBySetSel) {
  TemplateBuilder b = FormDialog();
  LRESULT all = 0, none = 0;
  headless::Then([&] {
    SetDlgItemText(probe.dialog, ID_EDIT, u"abcdef");
    // Start 0 with end -1 selects all six characters; a start of -1 removes the selection, so
    // start equals end. With null pointers, EM_GETSEL packs start and end into the low and high
    // words.
    SendDlgItemMessage(probe.dialog, ID_EDIT, EM_SETSEL, 0, -1);
    all = SendDlgItemMessage(probe.dialog, ID_EDIT, EM_GETSEL, 0, 0);
    SendDlgItemMessage(probe.dialog, ID_EDIT, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    none = SendDlgItemMessage(probe.dialog, ID_EDIT, EM_GETSEL, 0, 0);
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(LOWORD(all), 0);
  EXPECT_EQ(HIWORD(all), 6);
  EXPECT_EQ(LOWORD(none), HIWORD(none));
}

TEST_F(DialogTest, GetDlgItemTextCountsTheTerminatorInTheBufferSize) {
  TemplateBuilder b = FormDialog();
  struct Read {
    int size;
    UINT copied;
    std::u16string text;
  };
  std::vector<Read> reads;
  headless::Then([&] {
    SetDlgItemText(probe.dialog, ID_EDIT, u"abcdef");
    // The size counts the terminator: 40 and 7 give all six characters, 6 gives five, 4 gives
    // three, and 1 leaves room only for the terminator.
    for (int size : {40, 7, 6, 4, 1}) {
      WCHAR buf[40];
      // A call that wrote nothing would leave '?' in the buffer and fail the empty-text checks.
      buf[0] = u'?';
      UINT n = GetDlgItemText(probe.dialog, ID_EDIT, buf, size);
      reads.push_back({size, n, buf});
    }
    // The buffer starts as "junk", so an empty result shows that a missing control's text is
    // really cleared.
    WCHAR missing[8] = u"junk";
    reads.push_back({-1, GetDlgItemText(probe.dialog, 4242, missing, 8), missing});
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  ASSERT_EQ(reads.size(), 6u);
  EXPECT_EQ(reads[0].text, u"abcdef");
  EXPECT_EQ(reads[0].copied, 6u);
  EXPECT_EQ(reads[1].text, u"abcdef");
  EXPECT_EQ(reads[2].text, u"abcde");
  EXPECT_EQ(reads[2].copied, 5u);
  EXPECT_EQ(reads[3].text, u"abc");
  EXPECT_EQ(reads[3].copied, 3u);
  EXPECT_EQ(reads[4].text, u"");
  EXPECT_EQ(reads[4].copied, 0u);
  EXPECT_EQ(reads[5].text, u"");  // a missing control reads as empty
  EXPECT_EQ(reads[5].copied, 0u);
}

TEST_F(DialogTest, DlgItemIntReadsAndWritesNumbers) {
  TemplateBuilder b = FormDialog();
  // The starting values are the opposite of the expected ones, so each check sees what the calls
  // wrote.
  UINT value = 0, negative = 0, bad = 1;
  BOOL ok = FALSE, okNegative = FALSE, okBad = TRUE;
  headless::Then([&] {
    SetDlgItemInt(probe.dialog, ID_EDIT, 125, FALSE);
    value = GetDlgItemInt(probe.dialog, ID_EDIT, &ok, FALSE);
    // -17 travels as a UINT and comes back as -17 only because both calls pass TRUE for signed.
    SetDlgItemInt(probe.dialog, ID_EDIT, static_cast<UINT>(-17), TRUE);
    negative = GetDlgItemInt(probe.dialog, ID_EDIT, &okNegative, TRUE);
    SetDlgItemText(probe.dialog, ID_EDIT, u"12x");
    bad = GetDlgItemInt(probe.dialog, ID_EDIT, &okBad, FALSE);
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(value, 125u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(static_cast<int>(negative), -17);
  EXPECT_TRUE(okNegative);
  EXPECT_EQ(bad, 0u);
  EXPECT_FALSE(okBad);
}

TEST_F(DialogTest, CaptionButtonsSendOkAndCancel) {
  struct Case {
    LRESULT part;
    INT_PTR result;
  };
  // HTOKBUTTON must end the dialog as IDOK and HTCLOSE as IDCANCEL; probe is reset on each pass
  // because SetUp runs only once for the test.
  for (Case c : {Case{HTOKBUTTON, IDOK}, Case{HTCLOSE, IDCANCEL}}) {
    probe = Probe{};
    TemplateBuilder b = RadioDialog();
    POINT at{-1, -1};
    headless::Then([&] {
      at = FindFramePart(probe.dialog, c.part);
      headless::Tap(at.x, at.y);
    });
    EXPECT_EQ(Run(b), c.result) << "hit code " << c.part;
    // A negative x means FindFramePart found no pixel answering the hit code.
    EXPECT_GE(at.x, 0);
  }
}

TEST_F(DialogTest, EnterIsOkAndEscapeIsCancelEvenFromTheEdit) {
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    probe = Probe{};
    TemplateBuilder b = FormDialog();
    headless::Then([&] {
      SetFocus(GetDlgItem(probe.dialog, ID_EDIT));
      // Even with the focus in the edit, Return must end the dialog with IDOK and Escape with
      // IDCANCEL.
      headless::Key(key);
    });
    EXPECT_EQ(Run(b), key == VK_RETURN ? IDOK : IDCANCEL);
  }
}

TEST_F(DialogTest, TabAndShiftTabMoveThroughTheTabStops) {
  TemplateBuilder b = FormDialog();
  std::vector<int> order;
  auto note = [&] { order.push_back(GetDlgCtrlID(GetFocus())); };
  headless::Then(note);  // the first tab stop has the focus after WM_INITDIALOG
  // Three Tab presses go from the check box to the edit, then to the push button, and wrap back to
  // the check box, skipping the static; Shift+Tab then wraps back to the push button.
  for (int i = 0; i < 3; ++i) {
    headless::Then([] { headless::Key(VK_TAB); });
    headless::Then(note);
  }
  headless::Then([] {
    headless::KeyDown(VK_SHIFT);
    headless::Key(VK_TAB);
    headless::KeyUp(VK_SHIFT);
  });
  headless::Then(note);
  headless::Then([&] { EndDialog(probe.dialog, 0); });
  Run(b);
  EXPECT_EQ(order, (std::vector<int>{ID_CHECK, ID_EDIT, ID_BUTTON, ID_CHECK, ID_BUTTON}));
}

TEST_F(DialogTest, MnemonicPressesItsButton) {
  TemplateBuilder b = FormDialog();
  UINT checked = 0;
  headless::Then([] { headless::Key(0x54); });  // T, while the check box has the focus
  headless::Then([&] {
    checked = IsDlgButtonChecked(probe.dialog, ID_CHECK);
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(checked, BST_CHECKED);
}

TEST_F(DialogTest, StylusReachesTheProcedureThroughStatics) {
  TemplateBuilder b = FormDialog();
  // Without SS_NOTIFY, the static lets the tap through, so the dialog procedure receives
  // WM_LBUTTONDOWN.
  headless::Then([] { TapItem(ID_LABEL); });  // a static without SS_NOTIFY
  headless::Then([] { EndDialog(probe.dialog, 0); });
  Run(b);
  EXPECT_TRUE(Saw(WM_LBUTTONDOWN));
}

TEST_F(DialogTest, DoubleClickStyleOfTheDialogClass) {
  TemplateBuilder b(MODAL_STYLE, 0, 100, 50, u"Plain");
  headless::Then([] {
    // CS_DBLCLKS is added to the dialog's class at run time; the double tap must then arrive as
    // WM_LBUTTONDBLCLK.
    SetClassLong(probe.dialog, GCL_STYLE,
                 static_cast<LONG>(GetClassLong(probe.dialog, GCL_STYLE) | CS_DBLCLKS));
    POINT p = CentreOf(probe.dialog);
    headless::DoubleTap(p.x, p.y);
  });
  headless::Then([&] { EndDialog(probe.dialog, 0); });
  Run(b);
  EXPECT_TRUE(Saw(WM_LBUTTONDBLCLK));
}

TEST_F(DialogTest, MalformedTemplatesFailWithoutShowingAnything) {
  TemplateBuilder good = FormDialog();
  std::vector<std::vector<uint8_t>> bad;
  // Each bad template must return -1 before WM_INITDIALOG, so probe.dialog stays null and the
  // owner is never left disabled.
  bad.emplace_back();                                                 // empty
  bad.emplace_back(good.Bytes().begin(), good.Bytes().begin() + 30);  // cut short
  bad.push_back(good.Bytes());
  bad.back()[8] = 200;  // too many items
  TemplateBuilder unknown(MODAL_STYLE, 0, 50, 20, u"Unknown");
  unknown.Item(0x0085, 0, 1, 1, 10, 10, 1);  // a combo box, which this platform lacks
  bad.push_back(unknown.Bytes());
  TemplateBuilder unregistered(MODAL_STYLE, 0, 50, 20, u"Unregistered");
  unregistered.NamedItem(u"NoSuchClass", 0, 1, 1, 10, 10, 1);
  bad.push_back(unregistered.Bytes());
  for (const std::vector<uint8_t>& bytes : bad) {
    probe = Probe{};
    INT_PTR r = DialogBoxIndirectParamSized(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()), owner, ProbeProc, 0);
    EXPECT_EQ(r, -1) << "template of " << bytes.size() << " bytes";
    EXPECT_EQ(probe.dialog, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  // A null template also fails with -1, and a modeless dialog with an unknown control class yields
  // no window.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, nullptr, owner, ProbeProc, 0), -1);
  EXPECT_EQ(CreateDialogIndirectParamSized(nullptr, unknown.Template(), unknown.Size(), owner,
                                           ProbeProc, 0),
            nullptr);
}

TEST_F(DialogTest, TimersKeepFiringWhileADialogIsOpen) {
  TemplateBuilder b(MODAL_STYLE, 0, 100, 50, u"Plain");
  // The timer is set on the owner with a 100 ms period; advancing 350 ms inside the dialog's loop
  // must fire it at 100, 200 and 300, giving 3.
  SetTimer(owner, 7, 100, CountTick);
  int during = 0;
  headless::Then([] { headless::Advance(350); });
  headless::Then([&] {
    during = timerTicks;
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(during, 3);
  KillTimer(owner, 7);
}

TEST_F(DialogTest, QuitClosesTheDialogAsCancelAndIsPostedAgain) {
  TemplateBuilder b(MODAL_STYLE, 0, 100, 50, u"Plain");
  // No steps are queued, so the modal loop ends as IDCANCEL with a BN_CLICKED command; WM_QUIT
  // must then be posted again, so the test's own GetMessage returns FALSE with it.
  EXPECT_EQ(Run(b), IDCANCEL);  // no steps: the loop gets WM_QUIT
  EXPECT_TRUE(SawCommand(IDCANCEL, BN_CLICKED));
  MSG msg{};
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(DialogTest, InitDialogResultDecidesWhoSetsTheFocus) {
  TemplateBuilder b = FormDialog();
  int focusTrue = 0, focusFalse = 0;
  headless::Then([&] {
    focusTrue = GetDlgCtrlID(GetFocus());
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  // With TRUE the manager puts the focus on the first tab stop, the check box.
  EXPECT_EQ(focusTrue, ID_CHECK);
  probe = Probe{};
  probe.initResult = FALSE;
  headless::Then([&] {
    focusFalse = GetDlgCtrlID(GetFocus());
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(focusFalse, ID_EDIT);  // where the procedure put it
}

TEST_F(DialogTest, ModelessDialogShowsOnlyWithVisibleStyle) {
  // Without WS_VISIBLE, a modeless dialog stays hidden until ShowWindow; with it, the dialog is
  // shown at once.
  TemplateBuilder hidden(WS_POPUP | WS_BORDER | DS_CENTER | DS_SETFONT, 0, 100, 50, u"");
  TemplateBuilder visible(WS_POPUP | WS_BORDER | WS_VISIBLE | DS_CENTER | DS_SETFONT, 0, 100, 50,
                          u"");
  HWND h = CreateDialogIndirectParamSized(nullptr, hidden.Template(), hidden.Size(), owner,
                                          ProbeProc, 5);
  ASSERT_NE(h, nullptr);
  // The creation parameter, 5, reaches WM_INITDIALOG just as it does for modal dialogs.
  EXPECT_EQ(probe.initParam, 5);
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_TRUE(IsWindowEnabled(owner));  // a modeless dialog leaves its owner alone
  ShowWindow(h, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(h));
  HWND v = CreateDialogIndirectParamSized(nullptr, visible.Template(), visible.Size(), owner,
                                          ProbeProc, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(IsWindowVisible(v));
  EXPECT_TRUE(EndDialog(v, 3));  // hides a modeless dialog
  EXPECT_FALSE(IsWindowVisible(v));
  // Both dialogs are destroyed by hand, and RunUntilIdle handles the messages this produces.
  DestroyWindow(h);
  DestroyWindow(v);
  headless::RunUntilIdle();
}

TEST_F(DialogTest, CheckedBoxShowsItsTick) {
  TemplateBuilder b(WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 60, 20, u"");
  b.Item(DLGCLASS_BUTTON, BS_AUTOCHECKBOX, 0, 0, 60, 20, 1, u"X");
  HWND h = CreateDialogIndirectParamSized(nullptr, b.Template(), b.Size(), owner, ProbeProc, 0);
  ASSERT_NE(h, nullptr);
  RECT r;
  GetWindowRect(GetDlgItem(h, 1), &r);
  // gx and gy place the tick's sample point relative to the control's left edge and its vertical
  // middle; the pixel must turn from white to black once the box is checked.
  int gx = r.left, gy = r.top + (r.bottom - r.top - 13) / 2;
  headless::RunUntilIdle();
  uint32_t before = headless::Pixel(gx + 6, gy + 8);  // the middle of the tick's stroke
  CheckDlgButton(h, 1, BST_CHECKED);
  headless::RunUntilIdle();
  uint32_t after = headless::Pixel(gx + 6, gy + 8);
  EXPECT_EQ(before, 0xFFFFFFu);
  EXPECT_EQ(after, 0x000000u);
  DestroyWindow(h);
}

}  // namespace

namespace {

TEST_F(DialogTest, CaretBlinksInTheFocusedEdit) {
  TemplateBuilder b = FormDialog();
  uint32_t shown = 0, hidden = 0, back = 0;
  auto caretPixel = [] {
    RECT r;
    GetWindowRect(GetDlgItem(probe.dialog, ID_EDIT), &r);
    // Inside the two-pixel edge and the two-pixel margin, at the middle of the line.
    return headless::Pixel(r.left + 4, (r.top + r.bottom) / 2);
  };
  // The step runs inside the modal loop, so the caret is driven only by Advance. The caret shows,
  // then after 500 ms it is hidden, and after another 500 ms it shows again.
  headless::Then([&] {
    SetFocus(GetDlgItem(probe.dialog, ID_EDIT));
    headless::RunUntilIdle();
    shown = caretPixel();
    headless::Advance(500);
    hidden = caretPixel();
    headless::Advance(500);
    back = caretPixel();
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(shown, 0x000000u);
  EXPECT_EQ(hidden, 0xFFFFFFu);
  EXPECT_EQ(back, 0x000000u);
}

// Two columns of the field's colour lie between the frame and the text at both ends,
// whatever the field shows: the caret, a selection, text scrolled to its end. The caret and
// the selection begin right after them, and a selection ends right before them.
TEST_F(DialogTest, TheEditKeepsAMarginInsideItsFrame) {
  TemplateBuilder b = FormDialog();
  struct Look {
    const char* name;
    std::function<void(HWND)> set;
    bool inkLeft;   // the first column after the margin shows the caret or the selection
    bool inkRight;  // so does the last one before it
  };
  // The looks are applied in order to the same edit, and each starts from the state the previous
  // one left. The long text pushes the caret to the right end, and the last look selects from
  // there back to the start.
  const Look looks[] = {
      {"empty, the caret at the start", [](HWND) {}, true, false},
      {"text, the caret at the start", [](HWND e) { SetWindowText(e, u"WWW"); }, true, false},
      {"text selected", [](HWND e) { SendMessage(e, EM_SETSEL, 0, -1); }, true, false},
      {"long text typed, scrolled to its end",
       [](HWND e) {
         SetWindowText(e, u"");
         headless::Type(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
       },
       false, false},
      {"long text selected from its end back to the start",
       [](HWND) {
         headless::KeyDown(VK_SHIFT);
         headless::Key(VK_HOME);
         headless::KeyUp(VK_SHIFT);
       },
       true, true},
  };
  std::vector<std::string> faults;
  headless::Then([&] {
    HWND edit = GetDlgItem(probe.dialog, ID_EDIT);
    SetFocus(edit);
    RECT client{};
    GetClientRect(edit, &client);
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    auto white = [&](int column, int row) {
      return headless::Pixel(origin.x + column, origin.y + row) == 0xFFFFFFu;
    };
    int right = client.right, middle = client.bottom / 2;
    for (const Look& look : looks) {
      look.set(edit);
      headless::RunUntilIdle();
      // Every row of the two outer columns at each end must be white; break reports only the first
      // faulty row of a column.
      for (int column : {0, 1, right - 2, right - 1})
        for (int row = 0; row < client.bottom; ++row)
          if (!white(column, row)) {
            faults.push_back(std::string(look.name) + ": ink in the margin at column " +
                             std::to_string(column) + ", row " + std::to_string(row));
            break;
          }
      // The columns just inside the margins, 2 and right minus 3, must show ink where the look
      // expects the caret or the selection there.
      if (look.inkLeft && white(2, middle))
        faults.push_back(std::string(look.name) + ": nothing right after the left margin");
      if (look.inkRight && white(right - 3, middle))
        faults.push_back(std::string(look.name) + ": nothing right before the right margin");
    }
    EndDialog(probe.dialog, 0);
  });
  Run(b);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(DialogTest, DialogDestroyedFromOutsideEndsItsLoop) {
  TemplateBuilder b = FormDialog();
  // Destroying the owner also destroys its dialog; Run must then end its loop and return 0 without
  // any EndDialog.
  headless::Then([&] { DestroyWindow(owner); });  // takes its owned dialog along
  EXPECT_EQ(Run(b), 0);
  EXPECT_FALSE(IsWindow(probe.dialog));
}

TEST_F(DialogTest, MessageBoxOverADialogDisablesTheDialogUntilAnswered) {
  TemplateBuilder b = FormDialog();
  bool dialogDisabled = false, dialogEnabledAfter = false;
  int answer = 0;
  // MessageBox blocks this step, so the next step runs inside the message box's own loop, sees the
  // dialog disabled, and answers IDYES; only then does this step go on to check that the dialog is
  // enabled again.
  headless::Then([&] {
    answer = MessageBox(probe.dialog, u"Sicher?", u"The Tessel", MB_YESNO | MB_ICONQUESTION);
    dialogEnabledAfter = IsWindowEnabled(probe.dialog);
    EndDialog(probe.dialog, 0);
  });
  headless::Then([&] {
    dialogDisabled = !IsWindowEnabled(probe.dialog);
    headless::AnswerOpenMessageBox(IDYES);
  });
  Run(b);
  EXPECT_EQ(answer, IDYES);
  EXPECT_TRUE(dialogDisabled);
  EXPECT_TRUE(dialogEnabledAfter);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
