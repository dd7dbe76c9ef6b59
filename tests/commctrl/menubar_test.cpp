// The menu bar of a command bar: its titles open popup menus that follow the stylus and
// send the chosen item's command to the bands' parent.
#include "platform/resource.h"
#include "tests/commctrl/fixture.h"

namespace {

// File (Open 100, Greyed 101, separator, Checked 102, More (Deep 103), Last 105) and
// Help (About 104), at the left of a command bar.
class MenuBarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    MakeBands({200, 200});
    bar = CommandBands_GetCommandBar(bands, 0);
    ASSERT_TRUE(CommandBar_InsertMenubar(bar, GetModuleHandle(nullptr), 900, 0));
    menu = CommandBar_GetMenu(bar, 0);
    ASSERT_NE(menu, nullptr);
    file = GetSubMenu(menu, 0);
    help = GetSubMenu(menu, 1);
    headless::RunUntilIdle();
  }

  POINT Title(int index) { return ItemCentre(bar, index); }

  HWND bar = nullptr;
  HMENU menu = nullptr;
  HMENU file = nullptr;
  HMENU help = nullptr;
};

TEST_F(MenuBarTest, EveryPopupOfTheTemplateIsATitle) {
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 2);
  RECT first{}, second{};
  ASSERT_TRUE(GetMenuItemRect(bar, menu, 0, &first));
  ASSERT_TRUE(GetMenuItemRect(bar, menu, 1, &second));
  EXPECT_EQ(first.right, second.left);
  EXPECT_FALSE(GetMenuItemRect(bar, menu, 2, &second));
}

TEST_F(MenuBarTest, APressOnATitleOpensItsMenuBelowTheBands) {
  headless::Press(Title(0).x, Title(0).y);
  headless::RunUntilIdle();
  HWND popup = OpenMenu();
  ASSERT_NE(popup, nullptr);
  RECT window{}, title{};
  GetWindowRect(popup, &window);
  GetMenuItemRect(bar, menu, 0, &title);
  EXPECT_EQ(window.left, title.left);
  EXPECT_EQ(window.top, SendMessage(bands, RB_GETBARHEIGHT, 0, 0));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuBarTest, ReleasingOverAnItemSendsItsCommandAndCloses) {
  headless::Press(Title(0).x, Title(0).y);
  headless::RunUntilIdle();
  POINT open = MenuItemCentre(file, 0);
  headless::Move(open.x, open.y);
  headless::Release(open.x, open.y);
  headless::RunUntilIdle();
  EXPECT_EQ(Commands(), std::vector<int>{100});
  EXPECT_EQ(Log().back().lParam, 0);  // a menu command has no control
  EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(MenuBarTest, ATappedTitleStaysOpenUntilAnItemIsTapped) {
  Tap(Title(0));
  ASSERT_NE(OpenMenu(), nullptr);
  Tap(MenuItemCentre(file, 5));
  EXPECT_EQ(Commands(), std::vector<int>{105});
  EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(MenuBarTest, GreyedItemsSeparatorsAndPopupItemsDoNothing) {
  for (int position : {1, 2, 4}) {
    SCOPED_TRACE(position);
    Tap(Title(0));
    ASSERT_NE(OpenMenu(), nullptr);
    Tap(MenuItemCentre(file, position));
    EXPECT_TRUE(Commands().empty());
    EXPECT_NE(OpenMenu(), nullptr);  // the menu waits for a better choice
    Tap({470, 200});
    EXPECT_EQ(OpenMenu(), nullptr);
  }
}

TEST_F(MenuBarTest, AnItemGreyedByTheProgramIgnoresTapsUntilEnabled) {
  EnableMenuItem(menu, 100, MF_BYCOMMAND | MF_GRAYED);
  Tap(Title(0));
  Tap(MenuItemCentre(file, 0));
  EXPECT_TRUE(Commands().empty());
  EnableMenuItem(menu, 100, MF_BYCOMMAND | MF_ENABLED);
  Tap(MenuItemCentre(file, 0));
  EXPECT_EQ(Commands(), std::vector<int>{100});
}

TEST_F(MenuBarTest, ATapOutsideClosesWithoutACommand) {
  Tap(Title(0));
  Tap({470, 200});
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_TRUE(Commands().empty());
  // The next tap on a title opens a menu again.
  Tap(Title(1));
  EXPECT_NE(OpenMenu(), nullptr);
}

TEST_F(MenuBarTest, ATapOnTheOpenTitleClosesItsMenu) {
  Tap(Title(0));
  ASSERT_NE(OpenMenu(), nullptr);
  Tap(Title(0));
  EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(MenuBarTest, ReleasingBesideTheMenuClosesIt) {
  headless::Press(Title(0).x, Title(0).y);
  headless::Move(470, 200);
  headless::Release(470, 200);
  headless::RunUntilIdle();
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuBarTest, DraggingOverAnotherTitleOpensItsMenu) {
  headless::Press(Title(0).x, Title(0).y);
  headless::Move(Title(1).x, Title(1).y);
  headless::RunUntilIdle();
  RECT about{};
  EXPECT_FALSE(GetMenuItemRect(nullptr, file, 0, &about));
  ASSERT_TRUE(GetMenuItemRect(nullptr, help, 0, &about));
  POINT at = MenuItemCentre(help, 0);
  headless::Move(at.x, at.y);
  headless::Release(at.x, at.y);
  headless::RunUntilIdle();
  EXPECT_EQ(Commands(), std::vector<int>{104});
}

TEST_F(MenuBarTest, TheKeysWalkTheMenu) {
  Tap(Title(0));
  headless::Key(VK_DOWN);  // Open
  headless::Key(VK_DOWN);  // Greyed
  headless::Key(VK_DOWN);  // over the separator to Checked
  headless::Key(VK_RETURN);
  headless::RunUntilIdle();
  EXPECT_EQ(Commands(), std::vector<int>{102});
  Tap(Title(0));
  headless::Key(VK_ESCAPE);
  headless::RunUntilIdle();
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_EQ(Commands(), std::vector<int>{102});
}

TEST_F(MenuBarTest, AScreenResizeClosesTheMenu) {
  Tap(Title(0));
  ASSERT_NE(OpenMenu(), nullptr);
  headless::SetScreenSize(640, 480);
  headless::RunUntilIdle();
  EXPECT_EQ(OpenMenu(), nullptr);
  Tap(Title(1));
  EXPECT_NE(OpenMenu(), nullptr);
}

TEST_F(MenuBarTest, LosingTheFocusClosesTheMenu) {
  Tap(Title(0));
  ASSERT_NE(OpenMenu(), nullptr);
  headless::FocusOut();
  headless::RunUntilIdle();
  EXPECT_EQ(OpenMenu(), nullptr);
  headless::FocusIn();
  headless::RunUntilIdle();
  Tap(Title(0));
  EXPECT_NE(OpenMenu(), nullptr);
}

TEST_F(MenuBarTest, ANewMenuBarReplacesTheOld) {
  ASSERT_TRUE(CommandBar_InsertMenubar(bar, GetModuleHandle(nullptr), 901, 0));
  EXPECT_EQ(GetMenuItemCount(menu), -1);  // the old menu went with its bar
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 1);
  EXPECT_FALSE(CommandBar_InsertMenubar(bar, GetModuleHandle(nullptr), 777, 0));
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 1);
}

}  // namespace
