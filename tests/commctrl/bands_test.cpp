// Command bands: rows of bands across the parent's width, the height the parent asks
// for and hears about, and the adornment buttons.
#include "platform/dialog.h"
#include "tests/commctrl/fixture.h"

namespace {

// The returned rect stays zeroed if the message fails, and the EXPECT flags the missing band.
RECT BandRect(HWND bands, int index) {
  RECT r{};
  EXPECT_TRUE(
      SendMessage(bands, RB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
  return r;
}

// Counts height-change notices from the control with id 1, the id the bands are created with. The
// count covers everything in the log since it was last cleared.
int HeightNotices() {
  int count = 0;
  for (const Received& r : ControlsTest::Log())
    if (r.msg == WM_NOTIFY && r.code == RBN_HEIGHTCHANGE && r.from == 1) ++count;
  return count;
}

using BandsTest = ControlsTest;

// The bands ask for 160 and 125 pixels in a 480-pixel row. The first keeps its 160, and the second
// stretches from 160 to the row's end.
TEST_F(BandsTest, BandsShareARowOfTheParentsWidth) {
  MakeBands({160, 125});
  EXPECT_EQ(SendMessage(bands, RB_GETBARHEIGHT, 0, 0), CMDBAND_ROW_HEIGHT);
  EXPECT_EQ(SendMessage(bands, RB_GETROWCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(bands, RB_GETBANDCOUNT, 0, 0), 2);
  RECT first = BandRect(bands, 0), second = BandRect(bands, 1);
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.right, 160);
  EXPECT_EQ(second.left, 160);
  EXPECT_EQ(second.right, 480);  // the last band takes the rest of the row
  RECT client{};
  GetClientRect(bands, &client);
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, CMDBAND_ROW_HEIGHT);
  EXPECT_EQ(HeightNotices(), 0);  // one row from the start: no change of height
}

// The two widths of 300 add up to 600, more than the 480 available. The first band keeps 300, and
// the last shrinks to 180, so the bands still share one row.
TEST_F(BandsTest, ARowTooNarrowShrinksTheLastBandsFirst) {
  MakeBands({300, 300});
  EXPECT_EQ(BandRect(bands, 0).right, 300);
  EXPECT_EQ(BandRect(bands, 1).right, 480);
  EXPECT_EQ(SendMessage(bands, RB_GETROWCOUNT, 0, 0), 1);
}

// Band i's command bar has control id i. Index 2 is past the two bands, so it yields no bar.
TEST_F(BandsTest, EachBandHasACommandBarOfItsId) {
  MakeBands({160, 125});
  for (UINT i = 0; i < 2; ++i) {
    HWND bar = CommandBands_GetCommandBar(bands, i);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetDlgCtrlID(bar), static_cast<int>(i));
    EXPECT_EQ(GetParent(bar), bands);
  }
  EXPECT_EQ(CommandBands_GetCommandBar(bands, 2), nullptr);
  EXPECT_EQ(SendMessage(bands, RB_IDTOINDEX, 1, 0), 1);
}

// Each band needs at least 280 pixels, and 560 does not fit in 480, so the second band wraps. That
// costs two row heights and one notice. At a width of 640, 560 fits, so they rejoin one row and a
// second notice follows.
TEST_F(BandsTest, BandsThatDoNotFitWrapAndTheParentHearsOfTheNewHeight) {
  bands = CommandBands_Create(nullptr, parent, 1, RBS_VARHEIGHT | RBS_BANDBORDERS, nullptr);
  REBARBANDINFO info[2] = {};
  for (int i = 0; i < 2; ++i) {
    info[i].cbSize = sizeof(REBARBANDINFO);
    info[i].fMask = RBBIM_SIZE | RBBIM_ID | RBBIM_CHILDSIZE;
    info[i].cx = 300;
    info[i].cxMinChild = 280;
    info[i].wID = static_cast<UINT>(i);
  }
  ASSERT_TRUE(CommandBands_AddBands(bands, nullptr, 2, info));
  EXPECT_EQ(SendMessage(bands, RB_GETROWCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(bands, RB_GETBARHEIGHT, 0, 0), 2 * CMDBAND_ROW_HEIGHT);
  EXPECT_EQ(HeightNotices(), 1);
  EXPECT_EQ(BandRect(bands, 1).top, CMDBAND_ROW_HEIGHT);
  RECT client{};
  GetClientRect(bands, &client);
  EXPECT_EQ(client.bottom, 2 * CMDBAND_ROW_HEIGHT);

  // A wider screen takes both into one row again.
  headless::SetScreenSize(640, 240);
  headless::RunUntilIdle();
  EXPECT_EQ(SendMessage(bands, RB_GETBARHEIGHT, 0, 0), CMDBAND_ROW_HEIGHT);
  EXPECT_EQ(HeightNotices(), 2);
}

// The second band goes to its own row despite 100 + 100 fitting. Being last in that row, it spans
// the full 0 to 480.
TEST_F(BandsTest, ABreakStartsANewRow) {
  bands = CommandBands_Create(nullptr, parent, 1, 0, nullptr);
  REBARBANDINFO info[2] = {};
  for (int i = 0; i < 2; ++i) {
    info[i].cbSize = sizeof(REBARBANDINFO);
    info[i].fMask = RBBIM_SIZE | RBBIM_STYLE;
    info[i].cx = 100;
    info[i].fStyle = i == 1 ? RBBS_BREAK : 0;
  }
  CommandBands_AddBands(bands, nullptr, 2, info);
  EXPECT_EQ(SendMessage(bands, RB_GETROWCOUNT, 0, 0), 2);
  EXPECT_EQ(BandRect(bands, 1).left, 0);
  EXPECT_EQ(BandRect(bands, 1).right, 480);
}

// A cbSize of 12 is not sizeof(REBARBANDINFO), so the call fails and no band is added.
TEST_F(BandsTest, ADescriptorOfTheWrongSizeIsRefused) {
  bands = CommandBands_Create(nullptr, parent, 1, 0, nullptr);
  REBARBANDINFO info{};
  info.cbSize = 12;
  EXPECT_FALSE(CommandBands_AddBands(bands, nullptr, 1, &info));
  EXPECT_EQ(SendMessage(bands, RB_GETBANDCOUNT, 0, 0), 0);
}

// The log is cleared first, so exactly one notice comes from the resize, even though the bar stays
// one row high.
TEST_F(BandsTest, AScreenResizeGivesTheParentsWidthAndANotice) {
  MakeBands({160, 125});
  Log().clear();
  headless::SetScreenSize(640, 480);
  headless::RunUntilIdle();
  EXPECT_EQ(HeightNotices(), 1);
  RECT client{};
  GetClientRect(bands, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, CMDBAND_ROW_HEIGHT);
  EXPECT_EQ(BandRect(bands, 1).right, 640);
}

// Pressing at x = 160 grabs the second band's handle, and dragging to 100 narrows the first band
// to match. The second drag toward 479 is held to 478, so the second band keeps two pixels, just
// enough for its handle.
TEST_F(BandsTest, DraggingABandsHandleSetsTheWidthOfTheBandBefore) {
  MakeBands({160, 125});
  headless::Press(160, 13);  // the handle at the left end of the second band
  headless::Move(120, 13);
  headless::Move(100, 13);
  headless::Release(100, 13);
  headless::RunUntilIdle();
  EXPECT_EQ(BandRect(bands, 0).right, 100);
  EXPECT_EQ(BandRect(bands, 1).left, 100);
  EXPECT_EQ(BandRect(bands, 1).right, 480);
  EXPECT_EQ(HeightNotices(), 0);
  // Far to the right, the second band keeps its handle.
  headless::Press(100, 13);
  headless::Move(479, 13);
  headless::Release(479, 13);
  headless::RunUntilIdle();
  EXPECT_EQ(BandRect(bands, 1).left, 478);
  EXPECT_EQ(BandRect(bands, 1).right, 480);
}

// After the fold, x = 1 lies on the first band, which has nothing to tap. x = 2 is now the second
// band's handle, and tapping it restores the first band's 160.
TEST_F(BandsTest, ATapOnAHandleFoldsTheBandBeforeAndASecondUnfoldsIt) {
  MakeBands({160, 125});
  Tap({160, 13});
  EXPECT_EQ(BandRect(bands, 0).right, 2);  // only its edge is left
  Tap({1, 13});
  EXPECT_EQ(BandRect(bands, 0).right, 2);  // the first band has no handle to tap
  Tap({2, 13});
  EXPECT_EQ(BandRect(bands, 0).right, 160);
}

// With RBBS_NOGRIPPER, the drag from x = 160 has no handle to grab, so both widths stay 160.
TEST_F(BandsTest, ABandWithoutGripperCannotBeMoved) {
  bands = CommandBands_Create(nullptr, parent, 1, 0, nullptr);
  REBARBANDINFO info[2] = {};
  for (int i = 0; i < 2; ++i) {
    info[i].cbSize = sizeof(REBARBANDINFO);
    info[i].fMask = RBBIM_SIZE | RBBIM_STYLE;
    info[i].cx = 160;
    info[i].fStyle = RBBS_NOGRIPPER;
  }
  CommandBands_AddBands(bands, nullptr, 2, info);
  headless::Press(160, 13);
  headless::Move(100, 13);
  headless::Release(100, 13);
  headless::RunUntilIdle();
  EXPECT_EQ(BandRect(bands, 0).right, 160);
}

// The adornments sit at the right end of the first row: help, OK, close.
class AdornmentsTest : public ControlsTest {
 protected:
  // The button centres are 22 pixels apart, on the first row's line at y = 13.
  static constexpr POINT HELP_AT{422, 13}, OK_AT{444, 13}, CLOSE_AT{466, 13};
};

TEST_F(AdornmentsTest, EachButtonTellsTheParent) {
  MakeBands({160, 125});
  ASSERT_TRUE(CommandBands_AddAdornments(bands, nullptr, CMDBAR_HELP | CMDBAR_OK | 0x8, nullptr));
  headless::RunUntilIdle();
  // The buttons take the row's right end, so the last band now stops at 412 instead of 480.
  EXPECT_EQ(BandRect(bands, 1).right, 412);  // the bands leave the buttons their room
  EXPECT_EQ(SendMessage(bands, RB_GETBARHEIGHT, 0, 0), CMDBAND_ROW_HEIGHT);
  Tap(HELP_AT);
  EXPECT_EQ(CountOf(WM_HELP), 1);
  Tap(OK_AT);
  EXPECT_EQ(Commands(), std::vector<int>{IDOK});
  Tap(CLOSE_AT);
  EXPECT_EQ(CountOf(WM_CLOSE), 1);
  EXPECT_TRUE(IsWindow(parent));  // closing is the parent's decision
}

// With no flags, only the close button appears. Taps where help and OK would be produce no
// messages at all.
TEST_F(AdornmentsTest, TheCloseButtonComesAlways) {
  MakeBands({160, 125});
  CommandBands_AddAdornments(bands, nullptr, 0, nullptr);
  headless::RunUntilIdle();
  Tap(OK_AT);
  Tap(HELP_AT);
  EXPECT_EQ(Log().size(), 0u);
  Tap(CLOSE_AT);
  EXPECT_EQ(CountOf(WM_CLOSE), 1);
}

// The press lands on close, but the release is off the button, so no WM_CLOSE is sent.
TEST_F(AdornmentsTest, SlidingOffBeforeLiftingDoesNothing) {
  MakeBands({160, 125});
  CommandBands_AddAdornments(bands, nullptr, CMDBAR_HELP | CMDBAR_OK, nullptr);
  headless::RunUntilIdle();
  headless::Press(CLOSE_AT.x, CLOSE_AT.y);
  headless::Move(CLOSE_AT.x, 100);
  headless::Release(CLOSE_AT.x, 100);
  headless::RunUntilIdle();
  EXPECT_EQ(CountOf(WM_CLOSE), 0);
}

}  // namespace
