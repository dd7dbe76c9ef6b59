// The main window's command band as the program builds it from its own pictures and the
// language component: the menu and band width by screen width, the toolbar's buttons and
// tooltips, the adornments, and the sound and undo buttons.
#include "shell/cmdband.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/undo.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "store/settings.h"

namespace {

// A function-local static, so the list outlives each window; Open clears it. It holds only the
// WM_CLOSE and WM_HELP messages the main window received, in order.
std::vector<UINT>& Messages() {
  static std::vector<UINT> messages;
  return messages;
}
// The command ids (low word of wParam) of every WM_COMMAND the main window received, in arrival
// order.
std::vector<int>& Commands() {
  static std::vector<int> commands;
  return commands;
}

// Records commands and close or help requests and returns 0 instead of passing them on, so a
// tapped close button leaves the window open for the rest of the test. Every other message gets
// the default handling.
LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      Commands().push_back(LOWORD(wParam));
      return 0;
    case WM_CLOSE:
    case WM_HELP:
      Messages().push_back(msg);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

std::u16string MenuText(HMENU menu, UINT position) {
  WCHAR text[64] = {};
  GetMenuString(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

// The band's own settings, whatever room its row gives it.
REBARBANDINFO BandInfo(int index) {
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void. The mask asks for exactly the four fields the tests compare. Here cx is the width the
  // band asks for, while BandRect gives the width it was laid out at.
  REBARBANDINFO info{};
  info.cbSize = sizeof info;
  info.fMask = RBBIM_STYLE | RBBIM_IMAGE | RBBIM_SIZE | RBBIM_ID;
  EXPECT_TRUE(SendMessage(commandBands, RB_GETBANDINFO, static_cast<WPARAM>(index),
                          reinterpret_cast<LPARAM>(&info)));
  return info;
}

// The band's laid-out rectangle in the rebar's client coordinates. The narrow-screen tests compare
// its right edge with the screen width.
RECT BandRect(int index) {
  RECT r{};
  SendMessage(commandBands, RB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// The main window of a screen `width` pixels wide, with its command band built.
class CommandBandTest : public ::testing::Test {
 protected:
  // Order matters: the headless screen comes first, the logs are cleared, and the language
  // component is loaded before the tooltips and bands are built from it. The ASSERTs here only
  // leave this helper, so a failed Open lets the test body go on against null handles.
  void Open(int width, LPCWSTR language = u"TesselLangComp.dll") {
    headless::Start(width, 240);
    Messages().clear();
    Commands().clear();
    programModule = GetModuleHandle(nullptr);
    langModule = LoadLibrary(language);
    ASSERT_NE(langModule, nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = u"CommandBandTestMain";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    // The result is unchecked, so Open can run again within one test, as the Alt-key test does
    // between TearDowns.
    RegisterClass(&wc);
    mainWindow =
        CreateWindow(u"CommandBandTestMain", u"The Tessel", WS_VISIBLE, 0, 0, CW_USEDEFAULT,
                     CW_USEDEFAULT, nullptr, nullptr, programModule, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    BuildToolTips();
    CreateCommandBands(mainWindow);
    // Lets the messages from creation and layout be handled before the handles are checked and
    // before any test measures or taps.
    headless::RunUntilIdle();
    ASSERT_NE(commandBands, nullptr);
    ASSERT_NE(toolbarHandle, nullptr);
  }

  // Presses and holds instead of tapping, so the tip appears after TOOLTIP_DELAY_MS. It then
  // slides to (400, 200), off the toolbar, before releasing, so no command is sent. The tooltip
  // test relies on this when it expects Commands() to stay empty. If no tip window exists, the
  // zeroed buffer gives an empty string.
  std::u16string TipOf(int index) {
    POINT at = ButtonCentre(index);
    headless::Press(at.x, at.y);
    headless::Advance(TOOLTIP_DELAY_MS);
    HWND tip = FindWindow(u"CommandBarTip", nullptr);
    WCHAR text[64] = {};
    if (tip != nullptr) GetWindowText(tip, text, 64);
    headless::Move(400, 200);  // slide off: no command
    headless::Release(400, 200);
    headless::RunUntilIdle();
    return text;
  }

  // The Alt-key test also calls this between its cases, so everything Open sets up must be undone
  // here.
  void TearDown() override {
    headless::Stop();
    FreeToolTips();
    FreeLibrary(langModule);
    commandBands = nullptr;
    menuHandle = nullptr;
    toolbarHandle = nullptr;
    mainWindow = nullptr;
    // Clears any move a test put in UndoRecord.from, so the next test's undo button and item start
    // greyed. TheOpenGameMenu counts on this.
    UndoRecord = {NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};
  }

  // Toolbar item rectangles are in the toolbar's client coordinates, but headless input takes
  // screen points, hence ClientToScreen. The centre uses integer division, so a rect from 0 to 23
  // gives 11.
  POINT ButtonCentre(int index) {
    RECT r{};
    SendMessage(toolbarHandle, TB_GETITEMRECT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&r));
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(toolbarHandle, &centre);
    return centre;
  }

  void Tap(POINT at) {
    headless::Tap(at.x, at.y);
    headless::RunUntilIdle();
  }

  // Saves the screen when TESSEL_SCREENSHOT_DIR names a folder, for people to look at.
  static void Screenshot(const char* name) {
    const char* dir = std::getenv("TESSEL_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    std::string path = std::string(dir) + "/" + name;
    EXPECT_TRUE(headless::SaveScreenshot(path.c_str()));
  }
};

TEST_F(CommandBandTest, NarrowMeansTwoHundredFortyPixelsOrLess) {
  // 240 and 241 bracket the boundary: 240 still counts as narrow and 241 does not. Each width gets
  // its own Start and Stop.
  for (auto [width, narrow] : {std::pair{200, 1}, {240, 1}, {241, 0}, {640, 0}}) {
    SCOPED_TRACE(width);
    headless::Start(width, 240);
    EXPECT_EQ(IsNarrowScreen(), narrow);
    headless::Stop();
  }
}

// The narrow menu has two titles without ampersands, and its game menu ends in the settings item.
// Band 0 both asks for and gets 95 pixels. The tap near the right end falls where a wide screen
// has its close button, and it must record no WM_CLOSE.
TEST_F(CommandBandTest, ANarrowScreenGetsTheShortMenuANarrowBandAndNoAdornments) {
  Open(240);
  ASSERT_EQ(GetMenuItemCount(menuHandle), 2);
  EXPECT_EQ(MenuText(menuHandle, 0), u"Spiel");
  EXPECT_EQ(MenuText(menuHandle, 1), u"Hilfe");
  HMENU game = GetSubMenu(menuHandle, 0);
  EXPECT_EQ(GetMenuItemID(game, GetMenuItemCount(game) - 1), static_cast<UINT>(CMD_SETTINGS));
  EXPECT_EQ(BandInfo(0).cx, 95u);
  EXPECT_EQ(BandRect(0).right - BandRect(0).left, 95);
  EXPECT_EQ(BandRect(1).right, 240);  // no room kept for adornments
  Tap({234, 13});
  EXPECT_TRUE(Messages().empty());
  Screenshot("cmdband-narrow.png");
}

// The toolbar does not fit beside the menu on a narrow screen; its handle moves it over.
TEST_F(CommandBandTest, OnANarrowScreenTheToolbarBandCanBeMovedOverTheMenu) {
  Open(240);
  RECT bar{}, about{};
  GetClientRect(toolbarHandle, &bar);
  SendMessage(toolbarHandle, TB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&about));
  // Before the drag, the last button (index 9) reaches past the toolbar's visible client width.
  EXPECT_GT(about.right, bar.right);
  // Presses 5 pixels into band 1, where its gripper is; band 0 has RBBS_NOGRIPPER. The drag then
  // moves left in two steps to x = 0.
  int handle = BandRect(1).left + 5;
  headless::Press(handle, 13);
  headless::Move(handle - 40, 13);
  headless::Move(0, 13);
  headless::Release(0, 13);
  headless::RunUntilIdle();
  GetClientRect(toolbarHandle, &bar);
  EXPECT_LE(about.right, bar.right);
  Screenshot("cmdband-narrow-moved.png");
  Tap(ButtonCentre(9));
  EXPECT_EQ(Commands(), std::vector<int>{CMD_ABOUT});
}

// At 241 pixels, just past the narrow limit, the menu has three titles with access keys and the
// game menu ends in Exit. Band 1 stops short of the screen edge, leaving room for the adornments.
// A tap 13 pixels from the right edge reaches the close button, which the main window only
// records.
TEST_F(CommandBandTest, AWiderScreenGetsTheFullMenuAWideBandAndTheAdornments) {
  Open(241);
  ASSERT_EQ(GetMenuItemCount(menuHandle), 3);
  EXPECT_EQ(MenuText(menuHandle, 0), u"&Spiel");
  EXPECT_EQ(MenuText(menuHandle, 1), u"&Optionen");
  EXPECT_EQ(MenuText(menuHandle, 2), u"&Hilfe");
  HMENU game = GetSubMenu(menuHandle, 0);
  EXPECT_EQ(GetMenuItemID(game, GetMenuItemCount(game) - 1), static_cast<UINT>(CMD_EXIT));
  EXPECT_EQ(BandInfo(0).cx, 160u);
  EXPECT_LT(BandRect(1).right, 241);
  EXPECT_EQ(SendMessage(commandBands, RB_GETBARHEIGHT, 0, 0), CMDBAND_ROW_HEIGHT);
  Tap({241 - 13, 13});  // the close button at the right end
  EXPECT_EQ(Messages(), std::vector<UINT>{WM_CLOSE});
}

TEST_F(CommandBandTest, TheBandsAreChildOneOfTheMainWindow) {
  Open(640);
  EXPECT_EQ(GetParent(commandBands), mainWindow);
  EXPECT_EQ(GetDlgCtrlID(commandBands), 1);
  EXPECT_EQ(SendMessage(commandBands, RB_GETBANDCOUNT, 0, 0), 2);
  const struct {
    UINT style;
    int image;
    UINT cx, id;
  } expected[] = {{RBBS_NOGRIPPER, 0, 160, 0}, {0, 1, 125, 1}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    REBARBANDINFO info = BandInfo(i);
    EXPECT_EQ(info.fStyle, expected[i].style);
    EXPECT_EQ(info.iImage, expected[i].image);
    EXPECT_EQ(info.cx, expected[i].cx);
    EXPECT_EQ(info.wID, expected[i].id);
  }
  EXPECT_EQ(BandRect(0).right - BandRect(0).left, 160);  // a wide screen has the room
}

TEST_F(CommandBandTest, TheToolbarHoldsTheTenButtonsInOrder) {
  Open(640);
  const struct {
    int command;
    BYTE style;
  } expected[] = {
      {CMD_NEW, TBSTYLE_BUTTON},
      {0, TBSTYLE_SEP},
      {CMD_NEXT_PLAYER, TBSTYLE_BUTTON},
      {CMD_STOP, TBSTYLE_BUTTON},
      {CMD_UNDO, TBSTYLE_BUTTON},
      {0, TBSTYLE_SEP},
      {CMD_BEST_LIST, TBSTYLE_BUTTON},
      {CMD_SOUND, TBSTYLE_CHECK},
      {0, TBSTYLE_SEP},
      {CMD_ABOUT, TBSTYLE_BUTTON},
  };
  // Separators sit at indexes 1, 5 and 8, and the sound button alone is a check button.
  ASSERT_EQ(SendMessage(toolbarHandle, TB_BUTTONCOUNT, 0, 0), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    TBBUTTON button{};
    SendMessage(toolbarHandle, TB_GETBUTTON, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.idCommand, expected[i].command);
    EXPECT_EQ(button.fsStyle, expected[i].style);
  }
  for (int command :
       {CMD_NEW, CMD_NEXT_PLAYER, CMD_STOP, CMD_UNDO, CMD_BEST_LIST, CMD_SOUND, CMD_ABOUT}) {
    // Looks up each button's index by command, so tapping skips the separators. The commands must
    // arrive in the same order as the taps.
    Tap(ButtonCentre(static_cast<int>(SendMessage(toolbarHandle, TB_COMMANDTOINDEX, command, 0))));
  }
  EXPECT_EQ(Commands(), (std::vector<int>{CMD_NEW, CMD_NEXT_PLAYER, CMD_STOP, CMD_UNDO,
                                          CMD_BEST_LIST, CMD_SOUND, CMD_ABOUT}));
}

TEST_F(CommandBandTest, EachButtonShowsTheTooltipOfItsString) {
  Open(640);
  const struct {
    int index;
    std::u16string text;
  } cases[] = {{0, u"Neu..."},      {2, u"Nächster Spieler"}, {3, u"Anhalten"},
               {4, u"Rückgängig"},  {6, u"Bestenliste..."},   {7, u"Ton"},
               {9, u"Info über..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(TipOf(c.index), c.text);
  }
  EXPECT_TRUE(Commands().empty());
  // Presses and holds without releasing, so the screenshot shows the tip. TearDown stops the
  // screen afterwards.
  POINT at = ButtonCentre(2);
  headless::Press(at.x, at.y);
  headless::Advance(TOOLTIP_DELAY_MS);
  Screenshot("cmdband-tooltip.png");
}

// Another language component brings its own texts; one longer than a tooltip may be is
// cut rather than copied past the end of its buffer. Without menus, the menu band stays
// empty and the rest works.
TEST_F(CommandBandTest, TooltipsComeFromTheLanguageComponentInUse) {
  // This component has no menus, so menuHandle stays null. Its first tooltip is longer than a
  // tooltip may be, and the expected string is the cut form.
  Open(640, u"CmdBandTestTips.dll");
  EXPECT_EQ(menuHandle, nullptr);
  EXPECT_EQ(std::u16string(toolTips[0]), u"A new game, told at far greater length than");
  EXPECT_EQ(TipOf(0), u"A new game, told at far greater length than");
  EXPECT_EQ(TipOf(2), u"Next");
  EXPECT_EQ(TipOf(9), u"About");
  // With no menu, UpdateUndoButton must still grey the toolbar button.
  UpdateUndoButton();
  EXPECT_FALSE(SendMessage(toolbarHandle, TB_ISBUTTONENABLED, CMD_UNDO, 0));
  FreeToolTips();
  // FreeToolTips must null every entry, so a later free or build finds nothing stale.
  for (LPWSTR tip : toolTips) EXPECT_EQ(tip, nullptr);
}

TEST_F(CommandBandTest, TheSoundButtonFollowsTheSetting) {
  Open(640);
  // The sequence 1, 0, 1 checks both directions, including switching back on after off.
  for (int32_t sound : {1, 0, 1}) {
    SoundOn = sound;
    UpdateSoundButton();
    EXPECT_EQ(SendMessage(toolbarHandle, TB_ISBUTTONCHECKED, CMD_SOUND, 0) != 0, sound != 0);
  }
  headless::RunUntilIdle();
  Screenshot("cmdband-sound-on.png");
  // SoundOn is a global that TearDown does not reset, so the test sets it back to 0 itself.
  SoundOn = 0;
}

TEST_F(CommandBandTest, TheUndoButtonAndItemFollowTheUndoRecord) {
  Open(640);
  // With this callback registered, ResetUndo greys the button and item itself, with no separate
  // UpdateUndoButton call.
  SetUndoButtonUpdate(UpdateUndoButton);  // as the program does at start
  UndoRecord.from = {0, 0};
  UpdateUndoButton();
  EXPECT_TRUE(SendMessage(toolbarHandle, TB_ISBUTTONENABLED, CMD_UNDO, 0));
  EXPECT_EQ(GetMenuState(menuHandle, CMD_UNDO, MF_BYCOMMAND), MF_ENABLED);
  ResetUndo();  // an emptied record greys them at once
  EXPECT_FALSE(SendMessage(toolbarHandle, TB_ISBUTTONENABLED, CMD_UNDO, 0));
  EXPECT_EQ(GetMenuState(menuHandle, CMD_UNDO, MF_BYCOMMAND), MF_GRAYED);
  // Index 4 is the undo button. Now that it is disabled, a tap on it must send no command.
  Tap(ButtonCentre(4));
  EXPECT_TRUE(Commands().empty());
  // Unregisters the callback so it does not outlast this test's bands.
  SetUndoButtonUpdate(nullptr);
}

// A greyed picture keeps only the grey 3-D colours: no colour of the picture is left.
TEST_F(CommandBandTest, ADisabledButtonIsDrawnInTheGreyLook) {
  Open(640);
  // Counts the pixels of button 4 (undo) that are none of the three grey values. Item coordinates
  // are offset by the toolbar's screen origin, because Pixel reads the whole screen.
  auto colours = [&](bool enabled) {
    SendMessage(toolbarHandle, TB_ENABLEBUTTON, CMD_UNDO, enabled);
    headless::RunUntilIdle();
    RECT r{};
    SendMessage(toolbarHandle, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r));
    POINT origin{0, 0};
    ClientToScreen(toolbarHandle, &origin);
    int others = 0;
    const uint32_t grey[] = {0xC0C0C0, 0xFFFFFF, 0x808080};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t p = headless::Pixel(origin.x + x, origin.y + y);
        if (p != grey[0] && p != grey[1] && p != grey[2]) ++others;
      }
    return others;
  };
  EXPECT_GT(colours(true), 0);
  EXPECT_EQ(colours(false), 0);
}

// Before the bands are built the updates make nothing, show nothing and change nothing they
// read: the bands built later find the undo record and the setting as they were.
TEST_F(CommandBandTest, TheButtonsAreHarmlessBeforeTheBandsExist) {
  // Open is never called, so no window or bands exist. The whole 640 × 240 screen is captured
  // first for comparison.
  headless::Start(640, 240);
  auto screen = [] {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(headless::Pixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> before = screen();
  UndoRecord.from = {0, 0};
  SoundOn = 1;
  UpdateUndoButton();
  UpdateSoundButton();
  headless::RunUntilIdle();
  EXPECT_EQ(commandBands, nullptr);
  EXPECT_EQ(toolbarHandle, nullptr);
  EXPECT_EQ(menuHandle, nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);  // no window was made
  EXPECT_TRUE(screen() == before) << "the screen was drawn on";
  // The updates must only read the record and the setting: the move set above still counts as
  // undoable, and SoundOn is still 1.
  EXPECT_TRUE(UndoAvailable());
  EXPECT_EQ(SoundOn, 1);
  headless::Stop();
  // SoundOn is reset by hand because TearDown leaves it alone.
  SoundOn = 0;
}

// Alt with the letter a title underlines opens that menu, in either language; a letter
// that underlines no title opens nothing and types nothing, and Escape closes the menu.
// The narrow screen's menu underlines nothing.
TEST_F(CommandBandTest, AltWithAnUnderlinedLetterOpensThatMenu) {
  struct Case {
    const char* language;
    int width;
    UINT key;
    const char16_t* title;  // of the menu that opens; null: none
  } cases[] = {
      {"de", 640, 'S', u"&Spiel"},   {"de", 640, 'O', u"&Optionen"}, {"de", 640, 'H', u"&Hilfe"},
      {"de", 640, 'G', nullptr},     {"de", 640, 'N', nullptr},      {"en", 640, 'G', u"&Game"},
      {"en", 640, 'O', u"&Options"}, {"en", 640, 'H', u"&Help"},     {"en", 640, 'S', nullptr},
      {"de", 240, 'S', nullptr},     {"de", 240, 'H', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width) + " " +
                 static_cast<char>(c.key));
    // Set before Open, so the bands are built with that language's texts and access keys.
    setenv("TESSEL_LANG", c.language, 1);
    Open(c.width);
    headless::KeyDown(VK_MENU);
    headless::Key(c.key);
    headless::KeyUp(VK_MENU);
    headless::RunUntilIdle();
    HWND popup = FindWindow(u"CommandBarMenu", nullptr);
    std::u16string open;
    // A title counts as open when its popup's first item has a rectangle, which GetMenuItemRect
    // with a null window gives only for a shown popup.
    for (int i = 0; i < GetMenuItemCount(menuHandle); ++i) {
      RECT item{};
      if (GetMenuItemRect(nullptr, GetSubMenu(menuHandle, i), 0, &item))
        open = MenuText(menuHandle, static_cast<UINT>(i));
    }
    EXPECT_EQ(popup != nullptr, c.title != nullptr);
    EXPECT_EQ(open, c.title != nullptr ? c.title : u"");
    headless::Key(VK_ESCAPE);
    headless::RunUntilIdle();
    EXPECT_EQ(FindWindow(u"CommandBarMenu", nullptr), nullptr);
    EXPECT_TRUE(Commands().empty());
    // Called per case so the next Open starts without the previous window, bands or language
    // component.
    TearDown();
  }
  // Sets German back, the language every other test's expected texts are in.
  setenv("TESSEL_LANG", "de", 1);
}

TEST_F(CommandBandTest, TheOpenGameMenu) {
  Open(640);
  // TearDown left an empty UndoRecord, so the undo item shows greyed in the screenshot.
  UpdateUndoButton();  // nothing to undo: the item is greyed
  RECT title{};
  // Measures the first menu title in command bar 0, the menu band, and taps its centre to open the
  // game popup.
  ASSERT_TRUE(GetMenuItemRect(CommandBands_GetCommandBar(commandBands, 0), menuHandle, 0, &title));
  Tap({(title.left + title.right) / 2, (title.top + title.bottom) / 2});
  HMENU game = GetSubMenu(menuHandle, 0);
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(nullptr, game, 2, &item));
  // Hovering before the screenshot shows item 2 highlighted. Tapping it must send the next-player
  // command.
  headless::Move((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  headless::RunUntilIdle();
  Screenshot("cmdband-menu.png");
  Tap({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  EXPECT_EQ(Commands(), std::vector<int>{CMD_NEXT_PLAYER});
}

}  // namespace
