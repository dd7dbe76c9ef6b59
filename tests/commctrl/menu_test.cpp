// Menus built by hand and from templates: structure, item states, lookup by command and
// by position, and handles that are no longer (or never were) menus.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctrl.h"
#include "platform/resource.h"

namespace {

// The value GetMenuItemID gives for a popup or missing item, and that EnableMenuItem gives for an
// unknown item or a refused handle.
constexpr DWORD NO_ITEM = 0xFFFFFFFF;

std::u16string ItemText(HMENU menu, UINT position) {
  WCHAR text[64] = {};
  GetMenuString(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

// File (Open, Greyed, separator, Checked, More (Deep), Last) and Help (About).
class TemplateMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // Template 900 is loaded from the program's own resources.
    menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(900));
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override { DestroyMenu(menu); }
  HMENU menu = nullptr;
};

TEST_F(TemplateMenu, HasThePopupsAndItemsOfTheTemplate) {
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(ItemText(menu, 0), u"&File");
  EXPECT_EQ(ItemText(menu, 1), u"&Help");
  EXPECT_EQ(GetMenuItemID(menu, 0), NO_ITEM);  // a popup has no command

  HMENU file = GetSubMenu(menu, 0);
  ASSERT_NE(file, nullptr);
  struct Expected {
    std::u16string text;
    UINT id;
    UINT state;
  };
  // The separator reads as empty text with id 0, and the More popup has no command id.
  const Expected expected[] = {
      {u"&Open", 100, MF_ENABLED},    {u"Greyed", 101, MF_GRAYED},  {u"", 0, MF_SEPARATOR},
      {u"Chec&ked", 102, MF_CHECKED}, {u"More", NO_ITEM, MF_POPUP}, {u"&Last", 105, MF_ENABLED},
  };
  ASSERT_EQ(GetMenuItemCount(file), 6);
  for (UINT i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ItemText(file, i), expected[i].text);
    EXPECT_EQ(GetMenuItemID(file, static_cast<int>(i)), expected[i].id);
    EXPECT_EQ(GetMenuState(file, i, MF_BYPOSITION), expected[i].state);
  }
  HMENU more = GetSubMenu(file, 4);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(GetMenuItemID(more, 0), 103u);
  // Asking for the submenu of a plain command item gives null.
  EXPECT_EQ(GetSubMenu(file, 0), nullptr);
}

TEST_F(TemplateMenu, EnableByCommandFindsItemsInNestedPopupsAndReturnsThePreviousState) {
  // Id 103 sits inside the nested More popup, so lookup by command searches nested popups. Each
  // call returns the state before the change: enabled the first time, greyed the second.
  EXPECT_EQ(EnableMenuItem(menu, 103, MF_BYCOMMAND | MF_GRAYED), static_cast<DWORD>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(menu, 103, MF_BYCOMMAND | MF_GRAYED), static_cast<DWORD>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu, 103, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 101, MF_BYCOMMAND | MF_ENABLED), static_cast<DWORD>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND | MF_GRAYED), NO_ITEM);
}

TEST_F(TemplateMenu, EnableAndCheckByPosition) {
  HMENU file = GetSubMenu(menu, 0);
  // Position 5 is the Last item, command 105. Position 3 is Checked (102); unchecking it leaves
  // state 0. Position 6 is one past the end.
  EXPECT_EQ(EnableMenuItem(file, 5, MF_BYPOSITION | MF_GRAYED), static_cast<DWORD>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(file, 105, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(file, 3, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(file, 102, MF_BYCOMMAND), 0u);
  EXPECT_EQ(EnableMenuItem(file, 6, MF_BYPOSITION | MF_GRAYED), NO_ITEM);
}

TEST_F(TemplateMenu, ADestroyedMenuAndItsPopupsAreNoLongerMenus) {
  HMENU file = GetSubMenu(menu, 0);
  HMENU more = GetSubMenu(file, 4);
  // Destroying the bar also destroys File and the nested More popup, so all three handles are
  // refused afterwards.
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_EQ(GetMenuItemCount(file), -1);
  EXPECT_EQ(EnableMenuItem(more, 103, MF_BYCOMMAND | MF_GRAYED), NO_ITEM);
  EXPECT_FALSE(DestroyMenu(menu));
  // Nulled so that TearDown's DestroyMenu gets null, which is refused rather than destroying a
  // second time.
  menu = nullptr;
}

TEST(MenuTemplates, MissingTemplatesGiveNoMenu) {
  // Id 777 gives null whether the module handle is the program's or null.
  EXPECT_EQ(LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(777)), nullptr);
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(777)), nullptr);
}

TEST(Menus, AppendBuildsAMenuBarOfPopups) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  EXPECT_TRUE(AppendMenu(popup, MF_STRING, 1, u"One"));
  EXPECT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenu(popup, MF_STRING | MF_GRAYED, 2, u"Two"));
  EXPECT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"&Menu"));
  EXPECT_EQ(GetSubMenu(bar, 0), popup);
  EXPECT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_SEPARATOR);
  // Id 2 is looked up by command from the bar and is found inside its popup.
  EXPECT_EQ(GetMenuState(bar, 2, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_TRUE(DestroyMenu(bar));
  // Destroying the bar destroys the popup appended to it.
  EXPECT_EQ(GetMenuItemCount(popup), -1);  // destroyed with the bar
}

TEST(Menus, APopupBelongsToOneMenuAndNeverToItself) {
  HMENU bar = CreateMenu();
  HMENU other = CreateMenu();
  HMENU popup = CreatePopupMenu();
  EXPECT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"A"));
  // A popup attached to one menu is refused by another. It is also refused as a parent of a menu
  // above it, or of itself.
  EXPECT_FALSE(AppendMenu(other, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"B"));
  EXPECT_FALSE(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), u"Loop"));
  EXPECT_FALSE(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Self"));
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_TRUE(DestroyMenu(other));
}

TEST(Menus, AStringIsCutToTheBuffer) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 7, u"Longer text");
  // Prefilled with 'x' so the test shows a terminator is written. A 5-character buffer holds 4
  // characters plus the terminator, and the 4 is the returned count.
  WCHAR text[5] = {u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(GetMenuString(popup, 7, text, 5, MF_BYCOMMAND), 4);
  EXPECT_EQ(std::u16string(text), u"Long");
  DestroyMenu(popup);
}

TEST(Menus, ForeignHandlesAreRefused) {
  int notAMenu = 0;
  // The address of an int is not a menu handle, so every call must refuse it, and destroying null
  // fails too.
  HMENU bogus = reinterpret_cast<HMENU>(&notAMenu);
  EXPECT_EQ(GetMenuItemCount(bogus), -1);
  EXPECT_EQ(EnableMenuItem(bogus, 1, MF_GRAYED), NO_ITEM);
  EXPECT_FALSE(AppendMenu(bogus, MF_STRING, 1, u"x"));
  EXPECT_FALSE(DestroyMenu(bogus));
  EXPECT_FALSE(DestroyMenu(nullptr));
}

}  // namespace
