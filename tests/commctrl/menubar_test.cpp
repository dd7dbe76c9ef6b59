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

  // Alt held while `key` is pressed.
  static void AltKey(UINT key) {
    headless::KeyDown(VK_MENU);
    headless::Key(key);
    headless::KeyUp(VK_MENU);
    headless::RunUntilIdle();
  }

  // The title whose menu is open: 0 File, 1 Help, −1 none.
  int OpenTitle() const {
    RECT r{};
    if (OpenMenu() == nullptr) return -1;
    if (GetMenuItemRect(nullptr, file, 0, &r)) return 0;
    if (GetMenuItemRect(nullptr, help, 0, &r)) return 1;
    return -2;
  }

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

// Alt with a letter: the title that underlines it opens its menu, as on desktops; a letter
// that marks no title (not even one that marks an item inside a menu) does nothing.
TEST_F(MenuBarTest, AltWithALetterOpensTheMenuOfTheTitleItMarks) {
  struct Case {
    UINT key;
    int title;  // −1: no menu opens
  } cases[] = {{'F', 0}, {'H', 1}, {'X', -1}, {'O', -1}, {'7', -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    AltKey(c.key);
    EXPECT_EQ(OpenTitle(), c.title);
    headless::Key(VK_ESCAPE);
    headless::RunUntilIdle();
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(Commands().empty());
  }
}

// Opened from the keyboard, the first item is highlighted: Enter chooses it.
TEST_F(MenuBarTest, AMenuOpenedWithAltHighlightsItsFirstItem) {
  AltKey('F');
  headless::Key(VK_RETURN);
  headless::RunUntilIdle();
  EXPECT_EQ(Commands(), std::vector<int>{100});
  EXPECT_EQ(OpenMenu(), nullptr);
}

// Inside an open menu a letter chooses the item it marks; a greyed or unmarked one does
// nothing, and Alt with the letter of another title moves to that title's menu.
TEST_F(MenuBarTest, LettersInAnOpenMenuChooseItsItems) {
  struct Case {
    std::vector<UINT> keys;  // typed after Alt+F; 0 stands for Alt with the next key
    int command;             // 0: none
    int openAfter;           // the title whose menu is open afterwards, −1: none
  } cases[] = {
      {{'L'}, 105, -1},   {{'K'}, 102, -1},        {{'O'}, 100, -1}, {{'A'}, 0, 0},
      {{'G'}, 0, 0},      {{0, 'H'}, 0, 1},        {{0, 'F'}, 0, 0}, {{0, 'H', 'A'}, 104, -1},
      {{VK_RIGHT}, 0, 1}, {{0, VK_ESCAPE}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    Log().clear();
    AltKey('F');
    ASSERT_EQ(OpenTitle(), 0);
    for (size_t i = 0; i < c.keys.size(); ++i) {
      if (c.keys[i] == 0)
        AltKey(c.keys[++i]);
      else
        headless::Key(c.keys[i]);
    }
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), c.command != 0 ? std::vector<int>{c.command} : std::vector<int>{});
    EXPECT_EQ(OpenTitle(), c.openAfter);
    headless::Key(VK_ESCAPE);
    headless::RunUntilIdle();
  }
  EnableMenuItem(menu, 105, MF_GRAYED);
  Log().clear();
  AltKey('F');
  headless::Key('L');
  headless::RunUntilIdle();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(OpenTitle(), 0);
}

// Alt is only a modifier while it is held: a letter after its release is a plain key, and
// so is one after the window lost the keyboard with Alt down (its release went elsewhere).
TEST_F(MenuBarTest, ALetterAfterAltIsReleasedOpensNothing) {
  headless::KeyDown(VK_MENU);
  headless::KeyUp(VK_MENU);
  headless::Key('F');
  headless::RunUntilIdle();
  EXPECT_EQ(OpenMenu(), nullptr);
  headless::KeyDown(VK_MENU);
  headless::FocusOut();
  headless::FocusIn();
  headless::Key('F');
  headless::RunUntilIdle();
  EXPECT_EQ(OpenMenu(), nullptr);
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
