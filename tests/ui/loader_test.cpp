// The dialog loaders with the shipped templates: each dialog of the language component and
// the program's splash opens through them on the headless host with its controls, fonts,
// icon and bitmap. With TESSEL_SCREENSHOT_DIR set, each open dialog is saved as a PNG there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/dlgload.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/resource.h"

namespace {

// Opens the language component's dialogs and the program's splash through the dialog loaders on a
// 480 by 240 headless host, with a plain main window as their owner. Most tests queue steps with
// headless::Then and then start a modal dialog with RunDialog. Those steps run while the dialog is
// open. They reach it through openDialog, which RecordProc sets at WM_INITDIALOG, and they end it
// with a key, a tap or EndDialog. Screenshot saves the screen only when TESSEL_SCREENSHOT_DIR is
// set and not empty.
HWND openDialog = nullptr;

// Ends the dialog with the command's id, IDOK or IDCANCEL, as RunDialog's result. FALSE for every
// other message leaves the default dialog handling in place.
BOOL RecordProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) openDialog = dialog;
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

void Screenshot(const char* name) {
  const char* dir = std::getenv("TESSEL_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == 0) return;
  // Running until idle first lets pending paints reach the image.
  headless::RunUntilIdle();
  std::string path = std::string(dir) + "/" + name + ".png";
  EXPECT_TRUE(headless::SaveScreenshot(path.c_str())) << path;
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::u16string ItemText(int id) {
  WCHAR buf[100] = {};
  GetDlgItemText(openDialog, id, buf, 100);
  return buf;
}

RECT ItemRect(int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(openDialog, id), &r);
  return r;
}

class LoaderTest : public ::testing::Test {
 protected:
  // The host starts before the library loads and the owner window is created. The final
  // RunUntilIdle lets the owner finish its creation messages before any dialog uses it.
  void SetUp() override {
    headless::Start(480, 240);
    openDialog = nullptr;
    lang = LoadLibrary(u"TesselLangComp.dll");
    ASSERT_NE(lang, nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = u"LoaderTestMain";
    RegisterClass(&wc);
    main = CreateWindow(u"LoaderTestMain", u"The Tessel", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    headless::RunUntilIdle();
  }
  void TearDown() override {
    headless::Stop();
    FreeLibrary(lang);
  }

  HINSTANCE lang = nullptr;
  HWND main = nullptr;
};

TEST_F(LoaderTest, NewGameDialogHasTwoRadioGroups) {
  std::u16string title;
  headless::Then([&] {
    WCHAR buf[40] = {};
    GetWindowText(openDialog, buf, 40);
    title = buf;
    // Each call checks the last id and clears the rest of its range. The tap on 1006 must then
    // move only the second group, leaving 1004 checked.
    CheckRadioButton(openDialog, 1003, 1004, 1004);
    CheckRadioButton(openDialog, 1005, 1006, 1005);
    Screenshot("dialog103");
    RECT r = ItemRect(1006);
    headless::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  });
  headless::Then([] {
    EXPECT_EQ(IsDlgButtonChecked(openDialog, 1004), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(openDialog, 1005), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(openDialog, 1006), BST_CHECKED);
    headless::Key(VK_RETURN);
  });
  // IDOK comes from the Return key in the second queued step, through RecordProc.
  EXPECT_EQ(RunDialog(lang, 103, main, RecordProc), IDOK);
  EXPECT_EQ(title, u"Neues Spiel");
}

TEST_F(LoaderTest, SettingsDialogMovesThroughItsCheckBoxes) {
  int first = 0, second = 0;
  headless::Then([&] {
    CheckDlgButton(openDialog, 1014, BST_CHECKED);
    CheckDlgButton(openDialog, 1013, BST_CHECKED);
    CheckRadioButton(openDialog, 1008, 1010, 1009);
    // The check calls must not move the focus, so first is the control that has it at open.
    first = GetDlgCtrlID(GetFocus());
    headless::Key(VK_TAB);
  });
  headless::Then([&] {
    second = GetDlgCtrlID(GetFocus());
    Screenshot("dialog104");
    headless::Key(VK_ESCAPE);
  });
  EXPECT_EQ(RunDialog(lang, 104, main, RecordProc), IDCANCEL);
  EXPECT_EQ(first, 1014);
  EXPECT_EQ(second, 1015);
}

TEST_F(LoaderTest, AboutDialogShowsTheIconOfTheLanguageComponent) {
  HGDIOBJ icon = nullptr;
  RECT iconRect{};
  headless::Then([&] {
    // The icon static is taken to be the dialog's first child.
    HWND iconControl = GetWindow(openDialog, GW_CHILD);
    icon = reinterpret_cast<HGDIOBJ>(SendMessage(iconControl, STM_GETICON, 0, 0));
    GetWindowRect(iconControl, &iconRect);
    Screenshot("dialog108");
    EndDialog(openDialog, 0);
  });
  RunDialog(lang, 108, main, RecordProc);
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(iconRect.right - iconRect.left, 32);
  EXPECT_EQ(iconRect.bottom - iconRect.top, 32);
}

HFONT headerFont = nullptr;

// Sets the headers' font while the dialog starts, without redrawing, as the best list does.
BOOL BestListProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A negative height asks for a character height of 13. The face is copied unit by unit into the
  // WCHAR array.
  if (msg == WM_INITDIALOG) {
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    const char16_t face[] = u"Arial";
    for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
    headerFont = CreateFontIndirect(&lf);
    // MAKELPARAM(0, 1) puts 0 in the low word, which is WM_SETFONT's redraw flag, so nothing is
    // redrawn.
    for (int id : {1021, 1022})
      SendDlgItemMessage(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(headerFont),
                         MAKELPARAM(0, 1));
  }
  // The font is freed here, so comparing it with WM_GETFONT only works while the dialog is open.
  if (msg == WM_DESTROY) DeleteObject(headerFont);
  return RecordProc(dialog, msg, wParam, lParam);
}

TEST_F(LoaderTest, BestListShowsRowsInItsStatics) {
  headless::Then([] {
    EXPECT_EQ(SendDlgItemMessage(openDialog, 1021, WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(headerFont));
    const char16_t* rows[][2] = {{u"2:05", u"Anna"}, {u"5:00", u"Bert"}, {u"99:59", u"Clara"}};
    for (int k = 0; k < 3; ++k) {
      // Row k goes to ids 1002+3k and 1003+3k. For k = 1 that is 1005 and 1006, so 1005 reads back
      // "5:00".
      SetDlgItemText(openDialog, 1002 + 3 * k, rows[k][0]);
      SetDlgItemText(openDialog, 1003 + 3 * k, rows[k][1]);
    }
    EXPECT_EQ(ItemText(1021), u"Zeit");
    EXPECT_EQ(ItemText(1005), u"5:00");
    Screenshot("dialog125");
    EndDialog(openDialog, 0);
  });
  EXPECT_EQ(RunDialog(lang, 125, main, BestListProc), 0);
}

TEST_F(LoaderTest, NameDialogTakesAtMostItsLimit) {
  std::u16string name;
  headless::Then([] {
    SendDlgItemMessage(openDialog, 1019, EM_LIMITTEXT, 30, 0);
    SetFocus(GetDlgItem(openDialog, 1019));
    // The edit takes the first 30 of the 33 characters.
    headless::Type(u"Maximilian Mustermann-Lüdenscheid");  // 33 characters
  });
  headless::Then([&] {
    // A 30-unit buffer holds 29 characters plus the terminator.
    WCHAR buf[30];
    GetDlgItemText(openDialog, 1019, buf, 30);
    name = buf;
    Screenshot("dialog126");
    headless::Key(VK_RETURN);
  });
  EXPECT_EQ(RunDialog(lang, 126, main, RecordProc), IDOK);
  EXPECT_EQ(name, u"Maximilian Mustermann-Lüdensc");  // 30 typed, 29 read back
}

TEST_F(LoaderTest, SplashIsAVisibleModelessDialogWithItsBitmap) {
  // The splash comes from the program module, not the language component. It is modeless, so the
  // call returns the window and the test works on it directly before destroying it.
  HWND splash = CreateDialogFromResource(GetModuleHandle(nullptr), 101, main, RecordProc);
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(IsWindowVisible(splash));
  HWND picture = GetWindow(splash, GW_CHILD);
  HGDIOBJ bitmap = reinterpret_cast<HGDIOBJ>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  RECT r{};
  GetWindowRect(picture, &r);
  EXPECT_EQ(r.right - r.left, bm.bmWidth);  // the static takes the bitmap's size
  EXPECT_EQ(r.bottom - r.top, bm.bmHeight);
  WCHAR text[200];
  LoadString(lang, 2, text, 200);
  SetDlgItemText(splash, 1019, text);
  LoadString(lang, 3, text, 200);
  SetDlgItemText(splash, 1020, text);
  Screenshot("dialog101");
  DestroyWindow(splash);
}

TEST_F(LoaderTest, MissingTemplateFails) {
  // Neither failed load reaches WM_INITDIALOG, so openDialog stays null. The owner must still be
  // enabled after the failed modal start.
  EXPECT_EQ(RunDialog(lang, 999, main, RecordProc), -1);
  EXPECT_EQ(CreateDialogFromResource(lang, 999, main, RecordProc), nullptr);
  EXPECT_EQ(RunDialog(nullptr, 103, main, RecordProc), -1);  // the program has no dialog 103
  EXPECT_EQ(openDialog, nullptr);
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(LoaderTest, QuestionBox) {
  headless::Then([] {
    Screenshot("msgbox_question");
    // MessageBox returns the answer the queued step gives, here IDNO.
    headless::AnswerOpenMessageBox(IDNO);
  });
  EXPECT_EQ(MessageBox(main, u"Möchten sie das aktuelle Spiel wirklich abbrechen?", u"The Tessel",
                       MB_YESNO | MB_ICONQUESTION),
            IDNO);
  headless::Then([] {
    Screenshot("msgbox_error");
    headless::AnswerOpenMessageBox(IDOK);
  });
  MessageBox(main,
             u"Es kann keinTimer kreiert werden. \nBitte andere Anwendungen schließen und "
             u"erneut probieren.",
             u"Error", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace
