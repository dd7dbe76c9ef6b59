// The edit and characters beyond the BMP: a limit never takes half of a surrogate pair, be
// it typed (a pair comes as two WM_CHAR), pasted (EM_REPLACESEL) or read back into a short
// buffer; the caret and Backspace treat a pair as one character. And the host is told
// where the edit that takes the keys is, for a keyboard on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/utf.h"
#include "tests/ui/owner.h"
#include "tests/ui/template_builder.h"

namespace {

constexpr DWORD MODAL_STYLE =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr int ID_EDIT = 1019;
constexpr int ID_OTHER_EDIT = 1020;
constexpr int ID_BUTTON = 1040;

// "😀", U+1F600, as UTF-16.
const std::u16string EMOJI = u"\U0001F600";

HWND dialogShown = nullptr;

BOOL DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      dialogShown = dialog;
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

// An edit first (it takes the focus when the dialog opens), a second edit and a button.
TemplateBuilder TwoEdits() {
  TemplateBuilder b(MODAL_STYLE, 0, 160, 80, u"Edits");
  b.Item(DLGCLASS_EDIT, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 8, 100, 12, ID_EDIT);
  b.Item(DLGCLASS_EDIT, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 26, 100, 12, ID_OTHER_EDIT);
  b.Item(DLGCLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, 7, 50, 50, 14, ID_BUTTON, u"Knopf");
  return b;
}

std::u16string Text(int id) {
  WCHAR buf[128] = {};
  GetDlgItemText(dialogShown, id, buf, 128);
  return buf;
}

bool HasLoneSurrogate(const std::u16string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsHighSurrogate(s[i]) && (i + 1 == s.size() || !IsLowSurrogate(s[i + 1]))) return true;
    if (IsLowSurrogate(s[i]) && (i == 0 || !IsHighSurrogate(s[i - 1]))) return true;
  }
  return false;
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogShown = nullptr;
    owner = StartWithOwner();
  }
  void TearDown() override { headless::Stop(); }

  // Runs the dialog; `step` runs while it is open, then the dialog ends.
  void WithDialog(const std::function<void()>& step) {
    headless::Then([&] {
      step();
      headless::RunUntilIdle();
      if (IsWindow(dialogShown)) EndDialog(dialogShown, IDCANCEL);
    });
    TemplateBuilder b = TwoEdits();
    DialogBoxIndirectParamSized(nullptr, b.Template(), b.Size(), owner, DialogProc, 0);
  }

  HWND owner = nullptr;
};

struct LimitCase {
  const char* name;
  int limit;
  std::u16string before;  // set first, the caret at its end
  std::u16string typed;   // typed a unit at a time, or pasted whole
  bool paste;
  std::u16string after;
};

// The limit counts UTF-16 units, as the platform always has; it never keeps half a character.
TEST_F(EditTest, ALimitNeverTakesHalfACharacter) {
  const LimitCase cases[] = {
      {"typed emoji fits exactly", 5, u"abc", EMOJI, false, u"abc" + EMOJI},
      {"typed emoji one unit over", 4, u"abc", EMOJI, false, u"abc"},
      {"typed emoji with no room", 3, u"abc", EMOJI, false, u"abc"},
      {"typed after a refused emoji", 4, u"abc", EMOJI + u"d", false, u"abcd"},
      {"typed emoji in the middle", 10, u"", u"a" + EMOJI + u"b", false, u"a" + EMOJI + u"b"},
      {"pasted emoji fits exactly", 5, u"abc", EMOJI, true, u"abc" + EMOJI},
      {"paste cut before the emoji", 4, u"abc", u"x" + EMOJI, true, u"abcx"},
      {"paste cut inside the emoji", 4, u"ab", u"x" + EMOJI + u"y", true, u"abx"},
      {"paste cut after the emoji", 5, u"ab", u"x" + EMOJI + u"y", true, u"abx" + EMOJI},
      {"paste of only an emoji with one unit", 3, u"ab", EMOJI, true, u"ab"},
      {"paste of two emoji, room for three units", 3, u"", EMOJI + EMOJI, true, EMOJI},
      {"a lone low half typed is dropped", 10, u"ab", u"\xDE00", false, u"ab"},
      {"a lone high half typed is dropped", 10, u"ab", u"\xD83Dx", false, u"abx"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string after;
    WithDialog([&] {
      HWND edit = GetDlgItem(dialogShown, ID_EDIT);
      SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
      SetWindowText(edit, c.before.c_str());
      SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(-2), -1);
      if (c.paste)
        SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.typed.c_str()));
      else
        headless::Type(c.typed);
      headless::RunUntilIdle();
      after = Text(ID_EDIT);
    });
    EXPECT_EQ(after, c.after);
    EXPECT_FALSE(HasLoneSurrogate(after));
  }
}

// A buffer too short for the text takes the characters that fit whole.
TEST_F(EditTest, ReadingIntoAShortBufferNeverSplitsAPair) {
  struct Read {
    int size;  // with the terminator
    std::u16string text;
  };
  const Read reads[] = {
      {7, u"ab" + EMOJI + u"cd"},
      {6, u"ab" + EMOJI + u"c"},
      {5, u"ab" + EMOJI},
      {4, u"ab"},
      {3, u"ab"},
      {1, u""},
  };
  std::vector<std::u16string> got;
  std::vector<int> counts;
  WithDialog([&] {
    SetDlgItemText(dialogShown, ID_EDIT, (u"ab" + EMOJI + u"cd").c_str());
    for (const Read& r : reads) {
      WCHAR buf[16] = {};
      counts.push_back(static_cast<int>(GetDlgItemText(dialogShown, ID_EDIT, buf, r.size)));
      got.push_back(buf);
    }
  });
  ASSERT_EQ(got.size(), std::size(reads));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], reads[i].text) << "size " << reads[i].size;
    EXPECT_EQ(counts[i], static_cast<int>(reads[i].text.size())) << "size " << reads[i].size;
  }
}

// A phone's keyboard sends a character beyond the BMP as two Char events: one character for
// the caret, the arrows and Backspace.
TEST_F(EditTest, APairTypedAsTwoEventsIsOneCharacter) {
  std::u16string typed, afterBack, afterInsert;
  DWORD caret = 0, caretLeft = 0;
  WithDialog([&] {
    HWND edit = GetDlgItem(dialogShown, ID_EDIT);
    headless::Char(u'a');
    headless::Char(EMOJI[0]);
    headless::Char(EMOJI[1]);
    headless::RunUntilIdle();
    typed = Text(ID_EDIT);
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    headless::Key(VK_LEFT);
    headless::RunUntilIdle();
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caretLeft), 0);
    headless::Key(VK_END);
    headless::KeyDown(VK_BACK);  // a phone's Backspace: a key with its character
    headless::KeyUp(VK_BACK);
    headless::RunUntilIdle();
    afterBack = Text(ID_EDIT);
    headless::Type(EMOJI + u"b");
    headless::Key(VK_HOME);
    headless::Key(VK_RIGHT);
    headless::Key(VK_RIGHT);
    headless::Type(u"c");
    headless::RunUntilIdle();
    afterInsert = Text(ID_EDIT);
  });
  EXPECT_EQ(typed, u"a" + EMOJI);
  EXPECT_EQ(caret, 3u);
  EXPECT_EQ(caretLeft, 1u);
  EXPECT_EQ(afterBack, u"a");
  EXPECT_EQ(afterInsert, u"a" + EMOJI + u"cb");
}

// A tap never puts the caret between the halves of a pair.
TEST_F(EditTest, ATapNeverStopsInsideAPair) {
  std::vector<DWORD> carets;
  std::u16string text = EMOJI + EMOJI + EMOJI + EMOJI;
  WithDialog([&] {
    HWND edit = GetDlgItem(dialogShown, ID_EDIT);
    SetWindowText(edit, text.c_str());
    RECT r{};
    GetWindowRect(edit, &r);
    for (int x = r.left; x < r.right; ++x) {
      headless::Tap(x, (r.top + r.bottom) / 2);
      headless::RunUntilIdle();
      DWORD caret = 0;
      SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
      carets.push_back(caret);
    }
  });
  ASSERT_FALSE(carets.empty());
  for (DWORD caret : carets) EXPECT_EQ(caret % 2, 0u) << caret;
}

// Backspace shortens a text set longer than the limit.
TEST_F(EditTest, BackspaceShortensATextLongerThanTheLimit) {
  std::u16string after;
  WithDialog([&] {
    HWND edit = GetDlgItem(dialogShown, ID_EDIT);
    SetWindowText(edit, u"abcdef");
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SendMessage(edit, EM_SETSEL, 6, 6);
    headless::Key(VK_BACK);
    headless::RunUntilIdle();
    after = Text(ID_EDIT);
  });
  EXPECT_EQ(after, u"abcde");
}

// ---- The keyboard on the screen ----

bool Same(const RECT& a, const RECT& b) {
  return EqualRect(&a, &b) != FALSE;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

// No two calls with null in a row, and none before a place.
void ExpectNoNullTwice() {
  bool shown = false;
  for (const headless::TextInputCall& call : headless::TextInputCalls()) {
    EXPECT_TRUE(call.shown || shown) << "a null after a null";
    shown = call.shown;
  }
}

TEST_F(EditTest, TheHostLearnsWhereTheFocusedEditIs) {
  RECT place{}, first{}, second{}, dialogRect{};
  bool atOpen = false, onSecond = false, onButton = true, backOnFirst = false;
  size_t callsAtButton = 0, callsAfterRepeat = 0;
  WithDialog([&] {
    atOpen = headless::TextInputPlace(&place);
    GetWindowRect(GetDlgItem(dialogShown, ID_EDIT), &first);
    GetWindowRect(GetDlgItem(dialogShown, ID_OTHER_EDIT), &second);
    GetWindowRect(dialogShown, &dialogRect);
    EXPECT_TRUE(Same(place, first));
    EXPECT_TRUE(Inside(place, dialogRect));
    size_t before = headless::TextInputCalls().size();
    SetFocus(GetDlgItem(dialogShown, ID_OTHER_EDIT));  // edit to edit: no null between
    EXPECT_EQ(headless::TextInputCalls().size(), before + 1);
    onSecond = headless::TextInputPlace(&place);
    EXPECT_TRUE(Same(place, second));
    SetFocus(GetDlgItem(dialogShown, ID_BUTTON));
    onButton = headless::TextInputPlace(nullptr);
    callsAtButton = headless::TextInputCalls().size();
    SetFocus(GetDlgItem(dialogShown, ID_BUTTON));
    SetFocus(owner);  // disabled under the modal dialog: nothing changes
    callsAfterRepeat = headless::TextInputCalls().size();
    SetFocus(GetDlgItem(dialogShown, ID_EDIT));
    backOnFirst = headless::TextInputPlace(&place);
  });
  EXPECT_TRUE(atOpen);
  EXPECT_TRUE(onSecond);
  EXPECT_FALSE(onButton);
  EXPECT_EQ(callsAfterRepeat, callsAtButton);
  EXPECT_TRUE(backOnFirst);
  EXPECT_TRUE(Same(place, first));
  // The dialog has ended: no edit has the focus.
  EXPECT_FALSE(headless::TextInputPlace(nullptr));
  ExpectNoNullTwice();
}

// The dialog moves (a screen turned, say): the keyboard's host hears the edit's new place,
// once; a move of another window, or none at all, tells it nothing.
TEST_F(EditTest, TheHostHearsTheNewPlaceWhenTheDialogMoves) {
  RECT before{}, after{}, told{};
  size_t callsBefore = 0, callsAfterMove = 0, callsAfterOthers = 0;
  WithDialog([&] {
    HWND edit = GetDlgItem(dialogShown, ID_EDIT);
    GetWindowRect(edit, &before);
    callsBefore = headless::TextInputCalls().size();
    RECT box{};
    GetWindowRect(dialogShown, &box);
    MoveWindow(dialogShown, box.left - 10, box.top - 5, box.right - box.left, box.bottom - box.top,
               TRUE);
    callsAfterMove = headless::TextInputCalls().size();
    headless::TextInputPlace(&told);
    GetWindowRect(edit, &after);
    MoveWindow(dialogShown, box.left - 10, box.top - 5, box.right - box.left, box.bottom - box.top,
               TRUE);  // where it is already
    MoveWindow(owner, 3, 3, 200, 100, TRUE);
    MoveWindow(GetDlgItem(dialogShown, ID_OTHER_EDIT), 0, 0, 40, 12, TRUE);
    callsAfterOthers = headless::TextInputCalls().size();
  });
  EXPECT_EQ(callsAfterMove, callsBefore + 1);
  EXPECT_EQ(after.left, before.left - 10);
  EXPECT_EQ(after.top, before.top - 5);
  EXPECT_TRUE(Same(told, after));
  EXPECT_EQ(callsAfterOthers, callsAfterMove);
  ExpectNoNullTwice();
}

struct LeaveCase {
  const char* name;
  void (*leave)(HWND dialog);
};

// However the edit loses the keys, the host hears null once.
TEST_F(EditTest, TheHostHearsOnceWhenNoEditHasTheKeys) {
  const LeaveCase cases[] = {
      {"ok", [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); }},
      {"the edit destroyed", [](HWND dialog) { DestroyWindow(GetDlgItem(dialog, ID_EDIT)); }},
      {"the dialog destroyed", [](HWND dialog) { DestroyWindow(dialog); }},
      {"the host window loses the focus", [](HWND) { headless::FocusOut(); }},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    headless::ClearTextInputCalls();
    bool during = false;
    WithDialog([&] {
      during = headless::TextInputPlace(nullptr);
      c.leave(dialogShown);
    });
    EXPECT_TRUE(during);
    EXPECT_FALSE(headless::TextInputPlace(nullptr));
    ExpectNoNullTwice();
    headless::FocusIn();
    headless::RunUntilIdle();
  }
}

// A host without a keyboard on the screen is not called.
TEST_F(EditTest, NothingIsToldWhileNoEditEverHadTheKeys) {
  SetFocus(owner);
  headless::RunUntilIdle();
  EXPECT_TRUE(headless::TextInputCalls().empty());
}

}  // namespace
