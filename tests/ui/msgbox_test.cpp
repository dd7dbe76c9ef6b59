// Message boxes on the headless host: the record of every box, queued answers, answers
// from script steps and from taps on the buttons, the keys, the quit defaults, the size
// and timers that keep firing while a box is open; and on a host that neither records
// nor answers boxes, no record at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "tests/ui/owner.h"

namespace {

int timerTicks = 0;
void CountTick(HWND, UINT, UINT_PTR, DWORD) {
  ++timerTicks;
}

// The box that is open now: it has the activation.
HWND OpenBox() {
  return GetActiveWindow();
}

void TapButton(int id) {
  RECT r;
  GetWindowRect(GetDlgItem(OpenBox(), id), &r);
  headless::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timerTicks = 0;
    owner = StartWithOwner();
  }
  void TearDown() override { headless::Stop(); }

  HWND owner = nullptr;
};

TEST_F(MessageBoxTest, QueuedAnswerClosesTheBoxAtOnceAndIsRecorded) {
  headless::QueueAnswer(IDYES);
  int r = MessageBox(owner, u"Möchten sie das aktuelle Spiel wirklich abbrechen?", u"The Tessel",
                     MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(r, IDYES);
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  const headless::MessageBoxRecord& rec = headless::MessageBoxes()[0];
  EXPECT_EQ(rec.owner, owner);
  EXPECT_EQ(rec.text, u"Möchten sie das aktuelle Spiel wirklich abbrechen?");
  EXPECT_EQ(rec.caption, u"The Tessel");
  EXPECT_EQ(rec.type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(rec.answer, IDYES);
}

TEST_F(MessageBoxTest, AnswerFromAStepWhileTheBoxIsOpen) {
  int openAnswer = -1;
  bool ownerDisabled = false, visible = false;
  headless::Then([&] {
    openAnswer = headless::MessageBoxes().back().answer;
    ownerDisabled = !IsWindowEnabled(owner);
    visible = IsWindowVisible(OpenBox());
    EXPECT_TRUE(headless::AnswerOpenMessageBox(IDNO));
  });
  EXPECT_EQ(MessageBox(owner, u"Frage?", u"The Tessel", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(openAnswer, 0);  // still open
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(headless::MessageBoxes().back().answer, IDNO);
  EXPECT_FALSE(headless::AnswerOpenMessageBox(IDOK));  // none is open any more
}

TEST_F(MessageBoxTest, ButtonsCarryThePlatformWordsAndAnswerWhenTapped) {
  struct Case {
    UINT type;
    int tap;
    std::u16string label;
  };
  const Case cases[] = {
      {MB_YESNO, IDYES, u"&Ja"},        {MB_YESNO, IDNO, u"&Nein"},
      {MB_OKCANCEL, IDOK, u"OK"},       {MB_OKCANCEL, IDCANCEL, u"Abbrechen"},
      {MB_YESNOCANCEL, IDNO, u"&Nein"}, {MB_OK, IDOK, u"OK"},
  };
  for (const Case& c : cases) {
    std::u16string label;
    headless::Then([&] {
      WCHAR buf[32] = {};
      GetWindowText(GetDlgItem(OpenBox(), c.tap), buf, 32);
      label = buf;
      TapButton(c.tap);
    });
    EXPECT_EQ(MessageBox(owner, u"Text", u"Caption", c.type), c.tap) << "type " << c.type;
    EXPECT_EQ(label, c.label);
  }
}

// Every button of every type, in both languages: the user's language chooses the words.
TEST_F(MessageBoxTest, ButtonsSpeakTheUsersLanguage) {
  struct Case {
    const char* language;
    UINT type;
    std::vector<std::u16string> labels;  // left to right
  };
  const Case cases[] = {
      {"de", MB_OK, {u"OK"}},
      {"de", MB_OKCANCEL, {u"OK", u"Abbrechen"}},
      {"de", MB_ABORTRETRYIGNORE, {u"&Abbrechen", u"&Wiederholen", u"&Ignorieren"}},
      {"de", MB_YESNOCANCEL, {u"&Ja", u"&Nein", u"Abbrechen"}},
      {"de", MB_YESNO, {u"&Ja", u"&Nein"}},
      {"de", MB_RETRYCANCEL, {u"&Wiederholen", u"Abbrechen"}},
      {"en", MB_OK, {u"OK"}},
      {"en", MB_OKCANCEL, {u"OK", u"Cancel"}},
      {"en", MB_ABORTRETRYIGNORE, {u"&Abort", u"&Retry", u"&Ignore"}},
      {"en", MB_YESNOCANCEL, {u"&Yes", u"&No", u"Cancel"}},
      {"en", MB_YESNO, {u"&Yes", u"&No"}},
      {"en", MB_RETRYCANCEL, {u"&Retry", u"Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " type " + std::to_string(c.type));
    setenv("TESSEL_LANG", c.language, 1);
    std::vector<std::u16string> labels;
    headless::Then([&] {
      HWND box = OpenBox();
      for (HWND b = GetWindow(box, GW_CHILD); b != nullptr; b = GetWindow(b, GW_HWNDNEXT)) {
        WCHAR buf[32] = {};
        GetWindowText(b, buf, 32);
        labels.push_back(buf);
      }
      headless::AnswerOpenMessageBox(IDOK);
    });
    MessageBox(owner, u"Text", u"Caption", c.type);
    EXPECT_EQ(labels, c.labels);
    headless::ClearSteps();
  }
  setenv("TESSEL_LANG", "de", 1);
}

// The mnemonic of an English button answers as the German one does.
TEST_F(MessageBoxTest, EnglishMnemonicsAnswer) {
  setenv("TESSEL_LANG", "en", 1);
  headless::Then([] { headless::Key(0x4E); });  // N, the mnemonic of "&No"
  EXPECT_EQ(MessageBox(owner, u"Text", u"Caption", MB_YESNO), IDNO);
  headless::ClearSteps();
  setenv("TESSEL_LANG", "de", 1);
}

TEST_F(MessageBoxTest, WithoutAnswerTheQuitGivesTheHarmlessAnswer) {
  struct Case {
    UINT type;
    int answer;
  };
  for (Case c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO},
                 Case{MB_YESNOCANCEL, IDCANCEL}}) {
    EXPECT_EQ(MessageBox(owner, u"Text", u"Caption", c.type), c.answer) << "type " << c.type;
    MSG msg{};
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));  // the quit is passed on
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
}

TEST_F(MessageBoxTest, KeysAnswerAsTheButtonsAllow) {
  struct Case {
    UINT type;
    UINT key;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, VK_ESCAPE, IDOK},     {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNO, VK_ESCAPE, IDYES},  // Escape does nothing; the next step answers
      {MB_YESNO, VK_RETURN, IDYES}, {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
      {MB_YESNO, 0x4E, IDNO},  // N, the mnemonic of "&Nein"
  };
  for (const Case& c : cases) {
    headless::Then([&] { headless::Key(c.key); });
    headless::Then([] { headless::AnswerOpenMessageBox(IDYES); });
    EXPECT_EQ(MessageBox(owner, u"Text", u"Caption", c.type), c.answer)
        << "type " << c.type << " key " << c.key;
    headless::ClearSteps();
  }
}

TEST_F(MessageBoxTest, WorksWithoutOwnerBeforeAnyWindowExists) {
  DestroyWindow(owner);
  headless::Then([] { headless::AnswerOpenMessageBox(IDOK); });
  EXPECT_EQ(MessageBox(nullptr, u"Can't load library file TesselLangComp.dll", u"Error", MB_OK),
            IDOK);
  EXPECT_EQ(headless::MessageBoxes().back().owner, nullptr);
}

TEST_F(MessageBoxTest, TimersKeepFiringWhileTheBoxIsOpen) {
  SetTimer(owner, 3, 100, CountTick);
  int during = 0;
  headless::Then([] { headless::Advance(250); });
  headless::Then([&] {
    during = timerTicks;
    headless::AnswerOpenMessageBox(IDOK);
  });
  MessageBox(owner, u"Spielende.", u"The Tessel", MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(during, 2);
}

TEST_F(MessageBoxTest, BoxIsSizedToItsTextAndCentred) {
  std::u16string longText;
  for (int i = 0; i < 40; ++i) longText += u"Ein recht langer Satz. ";
  RECT narrow{}, wide{};
  headless::Then([&] {
    GetWindowRect(OpenBox(), &narrow);
    headless::AnswerOpenMessageBox(IDOK);
  });
  MessageBox(owner, u"Kurz.", u"Error", MB_OK);
  headless::Then([&] {
    GetWindowRect(OpenBox(), &wide);
    headless::AnswerOpenMessageBox(IDOK);
  });
  MessageBox(owner, longText.c_str(), u"Error", MB_OK | MB_ICONEXCLAMATION);
  EXPECT_LT(narrow.right - narrow.left, 200);
  EXPECT_GT(wide.right - wide.left, 300);
  EXPECT_LE(wide.right - wide.left, 480 * 3 / 4 + 20);  // wrapped, not one endless line
  EXPECT_GE(wide.left, 0);
  EXPECT_LE(wide.right, 480);
  EXPECT_GE(wide.top, 0);
  EXPECT_LE(wide.bottom, 240);
  EXPECT_NEAR((narrow.left + narrow.right) / 2, 240, 1);
  EXPECT_NEAR((narrow.top + narrow.bottom) / 2, 120, 1);
}

}  // namespace

namespace {

// The left edge of a button: black with the default frame, white with the plain raised edge.
uint32_t LeftEdge(int id) {
  RECT r;
  GetWindowRect(GetDlgItem(OpenBox(), id), &r);
  headless::RunUntilIdle();
  return headless::Pixel(r.left, (r.top + r.bottom) / 2);
}

TEST_F(MessageBoxTest, DefaultLookFollowsTheFocusedButton) {
  uint32_t yesBefore = 0, noBefore = 0, yesAfter = 0, noAfter = 0;
  headless::Then([&] {
    yesBefore = LeftEdge(IDYES);
    noBefore = LeftEdge(IDNO);
    headless::Key(VK_TAB);
  });
  headless::Then([&] {
    yesAfter = LeftEdge(IDYES);
    noAfter = LeftEdge(IDNO);
    headless::Key(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner, u"Frage?", u"The Tessel", MB_YESNO), IDNO);
  EXPECT_EQ(yesBefore, 0x000000u);
  EXPECT_EQ(noBefore, 0xFFFFFFu);
  EXPECT_EQ(yesAfter, 0xFFFFFFu);
  EXPECT_EQ(noAfter, 0x000000u);
}

}  // namespace

namespace {

// A host without the message-box hooks, as the desktop's: a person answers each box No.
void PlainScreen(int* width, int* height) {
  *width = 480;
  *height = 240;
}
DWORD PlainNow() {
  return 0;
}
bool PlainPoll(HostEvent*) {
  return false;
}
HostWait AnswerLikeAPerson(HostEvent*, DWORD) {
  HWND box = OpenMessageBox();
  if (box == nullptr) return HostWait::Quit;
  EndDialog(box, IDNO);
  return HostWait::Woken;
}
void PlainPresent(const Surface&) {}
void PlainRaise() {}
void PlainTitle(LPCWSTR) {}

const Host PLAIN_HOST = {"plain",           PlainScreen,  PlainNow,   PlainPoll,
                         AnswerLikeAPerson, PlainPresent, PlainRaise, PlainTitle,
                         nullptr,           nullptr,      false,      nullptr};

// The shared message-box code records nothing and answers nothing by itself: on a host
// without the hooks every box is shown, and the headless host's record and queue stay
// untouched.
TEST(MessageBoxWithoutHooks, EveryBoxIsShownAndNothingIsKept) {
  headless::Start(480, 240);
  InstallHost(&PLAIN_HOST);
  headless::QueueAnswer(IDYES);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(MessageBox(nullptr, u"Frage?", u"The Tessel", MB_YESNO), IDNO) << "box " << i;
  EXPECT_TRUE(headless::MessageBoxes().empty());
  EXPECT_EQ(OpenMessageBox(), nullptr);
  headless::Stop();
}

}  // namespace
