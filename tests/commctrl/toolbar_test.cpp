// Toolbar buttons of a command bar: commands, check buttons, disabled buttons and the
// tooltips that a resting stylus or pointer brings up.
#include "tests/commctrl/fixture.h"

namespace {

constexpr int BTN_NEW = 10, BTN_SOUND = 11, BTN_ABOUT = 12, BTN_SPARE = 13;

// Buttons: New, separator, Sound (check), About, Spare (no tooltip string left for it).
class ToolbarTest : public ControlsTest {
 protected:
  // Builds one 480-wide band and fills its command bar with five buttons. Three tooltip strings
  // are registered before any button exists. The k-th string goes to the k-th button that is not a
  // separator, so New, Sound and About get texts and Spare, the fourth such button, gets none.
  void SetUp() override {
    ControlsTest::SetUp();
    MakeBands({480});
    bar = CommandBands_GetCommandBar(bands, 0);
    const TBBUTTON buttons[] = {
        {0, BTN_NEW, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, -1},
        {1, BTN_SOUND, TBSTATE_ENABLED, TBSTYLE_CHECK, {0, 0}, 0, -1},
        {2, BTN_ABOUT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
        {3, BTN_SPARE, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    };
    // The count 3 is the number of entries in tips. The bar receives pointers into this fixture's
    // own arrays, which stay alive for the whole test.
    ASSERT_TRUE(CommandBar_AddToolTips(bar, 3, tips));
    // The five entries are added in one call, so their indexes 0 to 4 follow the order of the
    // array. The separator takes index 1.
    ASSERT_TRUE(SendMessage(bar, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(buttons)));
    headless::RunUntilIdle();
  }

  // Presses the stylus at the centre of the item at that index. It then runs until idle, so the
  // bar has handled the press before the test looks at its state.
  void Press(int index) {
    POINT at = ItemCentre(bar, index);
    headless::Press(at.x, at.y);
    headless::RunUntilIdle();
  }
  void Release(int index) {
    POINT at = ItemCentre(bar, index);
    headless::Release(at.x, at.y);
    headless::RunUntilIdle();
  }

  // The arrays are sized to hold each text and its terminator. For example, "Info über..." is 11
  // characters plus the terminator, within 16.
  WCHAR newText[8] = u"Neu...";
  WCHAR soundText[8] = u"Ton";
  WCHAR aboutText[16] = u"Info über...";
  LPWSTR tips[3] = {newText, soundText, aboutText};
  HWND bar = nullptr;
};

TEST_F(ToolbarTest, KeepsTheButtonsInOrder) {
  ASSERT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 5);
  TBBUTTON button{};
  ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&button)));
  EXPECT_EQ(button.idCommand, BTN_SOUND);
  EXPECT_EQ(button.fsStyle, TBSTYLE_CHECK);
  EXPECT_EQ(button.iBitmap, 1);
  EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, BTN_ABOUT, 0), 3);
  EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 999, 0), -1);
  RECT first{}, separator{}, third{};
  SendMessage(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&separator));
  SendMessage(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  EXPECT_EQ(first.right, separator.left);
  EXPECT_EQ(separator.right, third.left);
  // A separator is drawn narrower than a button, yet the three rectangles still touch edge to
  // edge.
  EXPECT_LT(separator.right - separator.left, first.right - first.left);
}

TEST_F(ToolbarTest, ATapSendsTheCommandWithTheBarAsItsSource) {
  Tap(ItemCentre(bar, 0));
  Tap(ItemCentre(bar, 3));
  EXPECT_EQ(Commands(), (std::vector<int>{BTN_NEW, BTN_ABOUT}));
  // A toolbar command carries the bar's window as its source. A menu command instead carries 0 in
  // the same field.
  EXPECT_EQ(reinterpret_cast<HWND>(Log().back().lParam), bar);
}

TEST_F(ToolbarTest, SlidingOffBeforeLiftingSendsNothing) {
  Press(0);
  // Both press and release happen at a point away from every button. A press that ends off the
  // button sends nothing.
  headless::Move(400, 200);
  headless::Release(400, 200);
  headless::RunUntilIdle();
  EXPECT_TRUE(Commands().empty());
  // Sliding back onto the button before lifting counts.
  Press(0);
  headless::Move(400, 200);
  // The release happens back at the button's centre. What counts is where the stylus lifts, not
  // whether it left the button in between.
  Release(0);
  EXPECT_EQ(Commands(), std::vector<int>{BTN_NEW});
}

TEST_F(ToolbarTest, TappingTheSeparatorDoesNothing) {
  Tap(ItemCentre(bar, 1));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarTest, ACheckButtonTogglesOnEveryTapAndSendsItsCommand) {
  Tap(ItemCentre(bar, 2));
  EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, BTN_SOUND, 0));
  Tap(ItemCentre(bar, 2));
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, BTN_SOUND, 0));
  // Each tap both flips the check state and sends BTN_SOUND, so two taps leave the button
  // unchecked and two commands logged.
  EXPECT_EQ(Commands(), (std::vector<int>{BTN_SOUND, BTN_SOUND}));
}

TEST_F(ToolbarTest, CheckButtonSetsAndClearsTheState) {
  EXPECT_TRUE(SendMessage(bar, TB_CHECKBUTTON, BTN_SOUND, TRUE));
  EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, BTN_SOUND, 0));
  EXPECT_EQ(SendMessage(bar, TB_GETSTATE, BTN_SOUND, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_TRUE(SendMessage(bar, TB_CHECKBUTTON, BTN_SOUND, FALSE));
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, BTN_SOUND, 0));
  // An id with no button fails both calls. TB_CHECKBUTTON returns false and TB_GETSTATE returns
  // -1.
  EXPECT_FALSE(SendMessage(bar, TB_CHECKBUTTON, 999, TRUE));
  EXPECT_EQ(SendMessage(bar, TB_GETSTATE, 999, 0), -1);
  EXPECT_TRUE(Commands().empty());  // setting a state is not a command
}

TEST_F(ToolbarTest, ADisabledButtonSendsNothingUntilEnabledAgain) {
  EXPECT_TRUE(SendMessage(bar, TB_ENABLEBUTTON, BTN_ABOUT, FALSE));
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONENABLED, BTN_ABOUT, 0));
  Tap(ItemCentre(bar, 3));
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(SendMessage(bar, TB_ENABLEBUTTON, BTN_ABOUT, TRUE));
  EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONENABLED, BTN_ABOUT, 0));
  Tap(ItemCentre(bar, 3));
  EXPECT_EQ(Commands(), std::vector<int>{BTN_ABOUT});
}

TEST_F(ToolbarTest, ADisabledCheckButtonKeepsItsState) {
  SendMessage(bar, TB_ENABLEBUTTON, BTN_SOUND, FALSE);
  Tap(ItemCentre(bar, 2));
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, BTN_SOUND, 0));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarTest, ButtonDisabledWhileHeldSendsNothingOnRelease) {
  Press(0);
  // The button is disabled between press and release. The release checks the button's state at
  // that moment, not at the press, and so sends nothing.
  SendMessage(bar, TB_ENABLEBUTTON, BTN_NEW, FALSE);
  Release(0);
  EXPECT_TRUE(Commands().empty());
}

// The k-th tooltip string belongs to the k-th button that is not a separator.
TEST_F(ToolbarTest, AStylusRestingOnAButtonShowsItsTooltip) {
  struct Case {
    int index;
    std::u16string text;
  };
  for (const Case& c : {Case{0, u"Neu..."}, Case{2, u"Ton"}, Case{3, u"Info über..."}}) {
    SCOPED_TRACE(c.index);
    Press(c.index);
    // The tip must not appear one millisecond before TOOLTIP_DELAY_MS, and must appear exactly at
    // it. This pins the delay to the millisecond.
    headless::Advance(TOOLTIP_DELAY_MS - 1);
    EXPECT_EQ(OpenTip(), nullptr);
    headless::Advance(1);
    HWND tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TextOf(tip), c.text);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT box{}, button{};
    GetWindowRect(tip, &box);
    SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(c.index),
                reinterpret_cast<LPARAM>(&button));
    // The tip box starts at or below the bands' height, so it never covers the bar it describes.
    EXPECT_GE(box.top, SendMessage(bands, RB_GETBARHEIGHT, 0, 0));  // below the bands
    Release(c.index);
    EXPECT_EQ(OpenTip(), nullptr);
  }
  // A press held until the tip showed asks what the button is: lifting the stylus then
  // chooses nothing.
  EXPECT_TRUE(Commands().empty());
}

// A touch screen has no hover: a long press shows the tip and presses nothing, the button
// comes up again; a short press presses as ever. Timed against the tip's delay.
TEST_F(ToolbarTest, ALongPressShowsTheTipAndPressesNothing) {
  struct Case {
    const char* name;
    int index;
    DWORD held;  // virtual time between press and release
    bool tip;    // shown while held
    std::vector<int> commands;
    bool soundChecked;  // the check button's state after the release
  };
  const Case cases[] = {
      {"short press", 0, TOOLTIP_DELAY_MS - 1, false, {BTN_NEW}, false},
      {"long press", 0, TOOLTIP_DELAY_MS, true, {}, false},
      {"very long press", 0, TOOLTIP_DELAY_MS + 2 * TOOLTIP_SHOW_MS, true, {}, false},
      {"short press on a check button", 2, 10, false, {BTN_SOUND}, true},
      {"long press on a check button", 2, TOOLTIP_DELAY_MS, true, {}, false},
      {"long press without a tip", 4, 2 * TOOLTIP_DELAY_MS, false, {BTN_SPARE}, false},
  };
  // Each case is judged by its own effects: the log is cleared and the check button is reset to
  // unchecked before the press. A short press on Sound then shows as checked, and a long one as
  // still unchecked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log().clear();
    SendMessage(bar, TB_CHECKBUTTON, BTN_SOUND, FALSE);
    Press(c.index);
    headless::Advance(c.held);
    // A press counts as long only if the tip actually showed. Spare has no string, so even twice
    // the delay still sends BTN_SPARE. A hold of TOOLTIP_DELAY_MS - 1 also sends BTN_NEW.
    EXPECT_EQ(OpenTip() != nullptr, c.tip);
    Release(c.index);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_EQ(Commands(), c.commands);
    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONCHECKED, BTN_SOUND, 0) != 0, c.soundChecked);
    // After every release the bar no longer holds the pointer capture, whether or not a command
    // was sent.
    EXPECT_EQ(GetCapture(), nullptr);
  }
  // The press after a long one presses again.
  Log().clear();
  // A long press does not leave the bar in a state that blocks the next short press.
  Press(0);
  Release(0);
  EXPECT_EQ(Commands(), (std::vector<int>{BTN_NEW}));
}

// Sliding off after the tip showed and back on, then lifting: the press still only asked.
TEST_F(ToolbarTest, ALongPressThatSlidesOffAndBackPressesNothing) {
  Press(0);
  headless::Advance(TOOLTIP_DELAY_MS);
  ASSERT_NE(OpenTip(), nullptr);
  // The stylus slides off after the tip showed. Returning and lifting over the same button still
  // sends nothing, because the press had already turned into a question about the button.
  headless::Move(400, 200);
  headless::RunUntilIdle();
  POINT at = ItemCentre(bar, 0);
  headless::Move(at.x, at.y);
  headless::RunUntilIdle();
  Release(0);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarTest, ADisabledButtonStillShowsItsTooltip) {
  SendMessage(bar, TB_ENABLEBUTTON, BTN_ABOUT, FALSE);
  // Disabling a button blocks its command but not its tip.
  Press(3);
  headless::Advance(TOOLTIP_DELAY_MS);
  ASSERT_NE(OpenTip(), nullptr);
  EXPECT_EQ(TextOf(OpenTip()), u"Info über...");
  Release(3);
}

TEST_F(ToolbarTest, NoTooltipWithoutAString) {
  Press(4);
  headless::Advance(2 * TOOLTIP_DELAY_MS);
  EXPECT_EQ(OpenTip(), nullptr);
  Release(4);
}

TEST_F(ToolbarTest, SlidingOffTheButtonCancelsAndHidesTheTooltip) {
  Press(0);
  // Leaving after half the delay cancels the pending tip. One more full delay off the button shows
  // nothing. Returning starts a fresh full delay rather than finishing the first.
  headless::Advance(TOOLTIP_DELAY_MS / 2);
  headless::Move(400, 200);
  headless::Advance(TOOLTIP_DELAY_MS);
  EXPECT_EQ(OpenTip(), nullptr);
  POINT at = ItemCentre(bar, 0);
  headless::Move(at.x, at.y);
  headless::Advance(TOOLTIP_DELAY_MS);
  ASSERT_NE(OpenTip(), nullptr);
  headless::Move(400, 200);
  headless::RunUntilIdle();
  EXPECT_EQ(OpenTip(), nullptr);
  headless::Release(400, 200);
  headless::RunUntilIdle();
}

// With no press at all, resting the pointer shows the tip after the same delay.
TEST_F(ToolbarTest, APointerHoveringOverAButtonShowsItsTooltip) {
  POINT at = ItemCentre(bar, 2);
  headless::Move(at.x, at.y);
  headless::Advance(TOOLTIP_DELAY_MS);
  ASSERT_NE(OpenTip(), nullptr);
  EXPECT_EQ(TextOf(OpenTip()), u"Ton");
  // The next button's tip follows at once.
  at = ItemCentre(bar, 3);
  // Once a tip is up, moving to another button swaps the text without waiting for the delay again.
  headless::Move(at.x, at.y);
  headless::RunUntilIdle();
  ASSERT_NE(OpenTip(), nullptr);
  EXPECT_EQ(TextOf(OpenTip()), u"Info über...");
  headless::Move(400, 200);
  headless::RunUntilIdle();
  EXPECT_EQ(OpenTip(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);  // the bar let go of the pointer
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarTest, AHoverTipGoesAfterAWhileAndAStylusTipStays) {
  POINT at = ItemCentre(bar, 0);
  headless::Move(at.x, at.y);
  headless::Advance(TOOLTIP_DELAY_MS);
  ASSERT_NE(OpenTip(), nullptr);
  // A hover tip hides after TOOLTIP_SHOW_MS. A one-pixel move inside the same button does not
  // start a new delay. Only reaching another button does.
  headless::Advance(TOOLTIP_SHOW_MS);
  EXPECT_EQ(OpenTip(), nullptr);
  headless::Move(at.x + 1, at.y);  // still the same button: no new tip
  headless::Advance(TOOLTIP_DELAY_MS);
  EXPECT_EQ(OpenTip(), nullptr);
  at = ItemCentre(bar, 2);
  headless::Move(at.x, at.y);
  headless::Advance(TOOLTIP_DELAY_MS);
  EXPECT_NE(OpenTip(), nullptr);

  headless::Press(at.x, at.y);
  // While pressed, the tip outlasts twice TOOLTIP_SHOW_MS, unlike a hover tip.
  headless::Advance(TOOLTIP_DELAY_MS + 2 * TOOLTIP_SHOW_MS);
  EXPECT_NE(OpenTip(), nullptr);
  headless::Release(at.x, at.y);
  headless::RunUntilIdle();
  EXPECT_EQ(OpenTip(), nullptr);
}

TEST_F(ToolbarTest, DeletingAButtonMovesTheOthers) {
  RECT before{};
  SendMessage(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&before));
  // Deleting index 0 moves every later button one index left, so Sound goes from 2 to 1 and shifts
  // to the left. Index 10 is past the four remaining buttons, so deleting it fails.
  EXPECT_TRUE(SendMessage(bar, TB_DELETEBUTTON, 0, 0));
  EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, BTN_SOUND, 0), 1);
  RECT after{};
  SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&after));
  EXPECT_LT(after.left, before.left);
  EXPECT_FALSE(SendMessage(bar, TB_DELETEBUTTON, 10, 0));
}

}  // namespace
