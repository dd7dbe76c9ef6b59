// Text access by number: one shared buffer, the report of a missing text, the cut at 197.
#include "app/text.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "tests/res/scripts/sample_ids.h"

namespace {

// Fixture giving each test a fresh headless platform, an empty record of message boxes, and the
// two modules the text getters read from.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Start(480, 640);
    headless::ClearMessageBoxes();
    // programModule holds the program's own strings and langModule those of the library; every
    // test needs the library, so setup stops if it fails to load.
    programModule = GetModuleHandle(nullptr);
    langModule = LoadLibrary(u"ResTestLib.dll");
    ASSERT_NE(langModule, nullptr);
    // With no main window, a missing-text report has no owner; the owner test sets one itself.
    mainWindow = nullptr;
  }
  void TearDown() override {
    // Cleared before stopping, so no window handle carries into the next test.
    mainWindow = nullptr;
    headless::Stop();
  }
};

TEST_F(TextTest, FetchesFromTheRightModule) {
  EXPECT_EQ(std::u16string(GetAppString(IDS_NAME)), u"The Tessel");
  EXPECT_EQ(std::u16string(GetLangString(2)), u"aus der Bibliothek");
  EXPECT_EQ(std::u16string(LoadResString(programModule, IDS_UMLAUTS)), u"Glückwünsch: äöüÄÖÜß €");
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(TextTest, MissingStringIsReportedAndLeavesAnEmptyText) {
  LPWSTR text = GetLangString(12);
  // Even on failure the result points into the shared textBuffer, with its first character zeroed.
  EXPECT_EQ(text, textBuffer);
  EXPECT_EQ(text[0], 0);
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  const headless::MessageBoxRecord& box = headless::MessageBoxes()[0];
  EXPECT_EQ(box.text, u"Can't load resource string with ID=12");
  EXPECT_EQ(box.caption, u"Error");
  EXPECT_EQ(box.type, MB_OK);
  EXPECT_EQ(box.owner, nullptr) << "no main window yet during start-up";
}

TEST_F(TextTest, EmptyStringCountsAsMissing) {
  // A string that loads as empty is reported like an absent one, and the report names its ID, 51.
  EXPECT_EQ(GetAppString(IDS_EMPTY)[0], 0);
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(headless::MessageBoxes()[0].text, u"Can't load resource string with ID=51");
}

TEST_F(TextTest, ReportIsOwnedByTheMainWindow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"TextTestOwner";
  ASSERT_TRUE(RegisterClass(&wc));
  mainWindow = CreateWindowEx(0, u"TextTestOwner", u"owner", WS_VISIBLE, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(mainWindow, nullptr);
  // 65535, the largest 16-bit value, has no string here, so this raises a report that mainWindow
  // should own.
  GetLangString(65535);
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(headless::MessageBoxes()[0].owner, mainWindow);
  EXPECT_EQ(headless::MessageBoxes()[0].text, u"Can't load resource string with ID=65535");
  DestroyWindow(mainWindow);
}

TEST_F(TextTest, OneBlankLoadsWithoutAReport) {
  // A lone blank is not empty, so it loads with no report.
  EXPECT_EQ(std::u16string(GetAppString(IDS_BLANK)), u" ");
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(TextTest, TwoFetchesLeaveOnlyTheSecond) {
  LPWSTR first = GetLangString(2);
  LPWSTR second = GetLangString(4);
  // Both calls return the one buffer, so the second fetch overwrites the first; a caller must copy
  // a text before fetching another.
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::u16string(first), u"Möchten sie das aktuelle Spiel wirklich abbrechen?");
}

TEST_F(TextTest, LongTextArrivesCutTo197Characters) {
  std::u16string text = GetAppString(IDS_LONG);
  // The long text comes back cut to 197 characters, and the cut raises no report.
  ASSERT_EQ(text.size(), 197u);
  EXPECT_EQ(text.substr(0, 10), u"0123456789");
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

}  // namespace
