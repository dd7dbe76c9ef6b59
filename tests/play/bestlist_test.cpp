// The best list: the rank a time takes and the insertion as tables, and on the running
// program a fast human win that asks the name and shows the list, the list from the menu,
// the name's length and a cancelled name dialog.
#include "store/bestlist.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "store/settings.h"
#include "tests/play/moves.h"
#include "tests/shell/program.h"

namespace {

constexpr int ID_NAME_EDIT = 1019;
constexpr int ID_FIRST_TIME = 1002;
constexpr int ID_TIME_HEADER = 1021;
const std::u16string EMOJI = u"\U0001F600";  // "😀", two UTF-16 units

void SetList(std::vector<uint32_t> seconds) {
  std::memset(BestList, 0, sizeof BestList);
  for (size_t i = 0; i < seconds.size(); ++i) {
    BestList[i].seconds = seconds[i];
    std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    std::memcpy(BestList[i].name, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  }
}

std::vector<uint32_t> ListTimes() {
  std::vector<uint32_t> times;
  for (const BestEntry& e : BestList) times.push_back(e.seconds);
  return times;
}

struct RankCase {
  const char* name;
  std::vector<uint32_t> list;
  uint32_t seconds;
  int rank;
  std::vector<uint32_t> after;  // the list after InsertBestEntry(rank), when rank > 0
};

void PrintTo(const RankCase& c, std::ostream* os) {
  *os << c.name;
}

class RankTest : public testing::TestWithParam<RankCase> {};

TEST_P(RankTest, FindsTheRowAndInsertsBelowEqualTimes) {
  const RankCase c = GetParam();
  SetList(c.list);
  EXPECT_EQ(FindBestRank(c.seconds), c.rank);
  if (c.rank > 0) {
    EXPECT_TRUE(InsertBestEntry(c.rank, c.seconds));
    EXPECT_EQ(ListTimes(), c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RankTest,
    testing::Values(RankCase{"EmptyListFirstRow", {}, 90, 1, {90, 0, 0, 0, 0}},
                    RankCase{"BelowAnEqualTime", {120, 300, 400}, 300, 3, {120, 300, 300, 400, 0}},
                    RankCase{"BeatsNoneOfFive", {10, 20, 30, 40, 50}, 50, -1, {}},
                    RankCase{
                        "NewBestDropsTheLast", {10, 20, 30, 40, 50}, 5, 1, {5, 10, 20, 30, 40}},
                    RankCase{"IntoTheLastRow", {10, 20, 30, 40, 50}, 45, 5, {10, 20, 30, 40, 45}},
                    RankCase{"ZeroTakesRowOne", {10, 20}, 0, 1, {0, 10, 20, 0, 0}},
                    RankCase{"AZeroRowCountsAsEmpty", {0, 10}, 500, 1, {500, 0, 10, 0, 0}}),
    [](const testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

TEST(BestListInsert, RefusesRowsOutsideTheList) {
  SetList({10, 20});
  for (int row : {0, -1, 6, 100}) EXPECT_FALSE(InsertBestEntry(row, 5)) << row;
  EXPECT_EQ(ListTimes(), (std::vector<uint32_t>{10, 20, 0, 0, 0}));
}

TEST(BestListInsert, CopiesThePlayersName) {
  SetList({});
  std::memcpy(playerName, u"Anna", sizeof(u"Anna"));
  InsertBestEntry(1, 42);
  EXPECT_EQ(std::u16string(BestList[0].name), u"Anna");
}

using BestListTest = ProgramTest;

HWND OpenDialog() {
  HWND active = GetActiveWindow();
  return active != mainWindow ? active : nullptr;
}

std::u16string ItemText(HWND dialog, int id) {
  WCHAR text[64] = {};
  GetDlgItemText(dialog, id, text, 64);
  return text;
}

// White, a person, closes the top row and takes black's last piece but two: a win in
// 2:05 of white's own time.
void WhiteWinsNow() {
  ResetGame();
  for (GridPoint p : {GridPoint{0, 0}, {3, 0}, {6, 3}, {1, 5}})
    gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : {GridPoint{0, 3}, {4, 4}, {5, 5}}) gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {0, 5, 0};
  playerInfo[BLACK] = {0, 6, 0};
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE);
  whiteClock = 125;
  blackClock = 7;
}

// White makes the winning move: slides (6, 3) to (6, 0), closing the top row, and takes
// (0, 3); the winner's message is answered OK, so that the name dialog, if the time
// enters the list, opens under the last double tap.
void PlayWhitesWinningMove() {
  DragOnScreen(ScreenAt({6, 3}), ScreenAt({6, 0}));
  ASSERT_TRUE(HasGameFlags(GF_REMOVING));
  headless::QueueAnswer(IDOK);
  DoubleTapOnScreen(ScreenAt({0, 3}));
}

struct NameCase {
  const char* name;
  std::u16string typed;
  int closeWith;  // IDOK or IDCANCEL
  std::u16string kept;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class HumanWinTest : public BestListTest, public testing::WithParamInterface<NameCase> {};

// A fast human win: the winner's message, the name dialog, the entry in row 1 and the list.
TEST_P(HumanWinTest, AsksTheNameAndShowsTheList) {
  const NameCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    WhiteWinsNow();
    SetList({200, 300});
    RepaintMainWindow();
    PlayWhitesWinningMove();
  });
  Step([&] {
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, ID_NAME_EDIT), u"");
    SetFocus(GetDlgItem(dialog, ID_NAME_EDIT));
    headless::Type(c.typed);
    headless::RunUntilIdle();
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(c.closeWith), 0);
  });
  Step([&] {
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, ID_FIRST_TIME), u"2:05");
    EXPECT_EQ(ItemText(dialog, ID_FIRST_TIME + 1), c.kept);
    EXPECT_EQ(ItemText(dialog, ID_FIRST_TIME + 3), u"3:20");
    EXPECT_EQ(ItemText(dialog, ID_FIRST_TIME + 4), u"P0");
    EXPECT_EQ(ItemText(dialog, ID_FIRST_TIME + 9), u"");
    EXPECT_NE(SendDlgItemMessage(dialog, ID_TIME_HEADER, WM_GETFONT, 0, 0),
              SendMessage(dialog, WM_GETFONT, 0, 0));
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Step([&] {
    EXPECT_EQ(OpenDialog(), nullptr);
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(headless::MessageBoxes()[0].text, u"Der weiße Spieler hat gewonnen.");
    EXPECT_EQ(ListTimes(), (std::vector<uint32_t>{125, 200, 300, 0, 0}));
    EXPECT_EQ(std::u16string(BestList[0].name), c.kept);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HumanWinTest,
    testing::Values(NameCase{"Typed", u"Anna", IDOK, u"Anna"},
                    NameCase{"CancelledStillEnters", u"Bert", IDCANCEL, u"Bert"},
                    NameCase{"ThirtyCharactersKeepTwentyNine", u"abcdefghijklmnopqrstuvwxyz0123",
                             IDOK, u"abcdefghijklmnopqrstuvwxyz012"},
                    // A character beyond the BMP is two units: kept whole or not at all.
                    NameCase{"EmojiEndingTheKeptName", std::u16string(27, u'a') + EMOJI, IDOK,
                             std::u16string(27, u'a') + EMOJI},
                    NameCase{"EmojiAcrossTheKeptLength", std::u16string(28, u'a') + EMOJI, IDOK,
                             std::u16string(28, u'a')},
                    NameCase{"EmojiPastTheFieldsLimit", std::u16string(29, u'a') + EMOJI, IDOK,
                             std::u16string(29, u'a')},
                    NameCase{"EmojiFillingTheField", std::u16string(28, u'a') + EMOJI + u"b",
                             IDCANCEL, std::u16string(28, u'a')}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A phone's keyboard: the name dialog's edit takes the keys at once and the host is told
// where it is; after OK no edit has them.
TEST_F(BestListTest, TheNameDialogAsksForTheKeyboardUntilItCloses) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    WhiteWinsNow();
    SetList({200, 300});
    RepaintMainWindow();
    headless::ClearTextInputCalls();
    PlayWhitesWinningMove();
  });
  Step([&] {
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    RECT place{}, edit{}, box{};
    ASSERT_TRUE(headless::TextInputPlace(&place));
    GetWindowRect(GetDlgItem(dialog, ID_NAME_EDIT), &edit);
    GetWindowRect(dialog, &box);
    EXPECT_TRUE(EqualRect(&place, &edit));
    EXPECT_TRUE(place.left >= box.left && place.right <= box.right && place.top >= box.top &&
                place.bottom <= box.bottom);
    headless::Type(u"Anna");
    headless::RunUntilIdle();
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Step([&] {
    EXPECT_FALSE(headless::TextInputPlace(nullptr));  // the list has no edit
    SendMessage(OpenDialog(), WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(std::u16string(BestList[0].name), u"Anna");
  const std::vector<headless::TextInputCall>& calls = headless::TextInputCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].shown);
  EXPECT_FALSE(calls[1].shown);
}

// The session ends (Ctrl+C, say) while the winner types a name: the name dialog closes as
// Cancel closes it, the entry is made with the name typed so far, and the next start finds
// it in the list.
TEST_F(BestListTest, AWinnerNamedWhenTheSessionEndsIsKept) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    WhiteWinsNow();
    SetList({200, 300});
    RepaintMainWindow();
    PlayWhitesWinningMove();
  });
  Step([&] {
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    SetFocus(GetDlgItem(dialog, ID_NAME_EDIT));
    headless::Type(u"Anna");
    headless::RunUntilIdle();
    headless::SessionEnd(128 + 15);
  });
  EXPECT_EQ(RunProgram(), 128 + 15);
  EXPECT_EQ(ListTimes(), (std::vector<uint32_t>{125, 200, 300, 0, 0}));
  headless::Stop();
  std::memset(BestList, 0, sizeof BestList);
  headless::Start(480, 240);
  LoadSettings();
  EXPECT_EQ(ListTimes(), (std::vector<uint32_t>{125, 200, 300, 0, 0}));
  EXPECT_EQ(std::u16string(BestList[0].name), u"Anna");
}

TEST_F(BestListTest, ASlowWinShowsNeitherDialog) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    WhiteWinsNow();
    SetList({10, 20, 30, 40, 50});
    whiteClock = 50;
    PlayWhitesWinningMove();
    EXPECT_FALSE(HasGameFlags(GF_RUNNING));
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(ListTimes(), (std::vector<uint32_t>{10, 20, 30, 40, 50}));
  });
  EXPECT_EQ(RunProgram(), 0);
}

struct ShownCase {
  const char* name;
  uint32_t seconds;
  std::u16string shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) {
  *os << c.name;
}

class ListFromMenuTest : public BestListTest, public testing::WithParamInterface<ShownCase> {};

// The list from the menu: minutes unpadded, seconds in two digits; an empty list shows only
// its headers.
TEST_P(ListFromMenuTest, ShowsTheTimesAsMinutesAndSeconds) {
  const ShownCase c = GetParam();
  Screen(480, 240);
  Step([&] {
    PassSplash();
    SetList(c.seconds ? std::vector<uint32_t>{c.seconds} : std::vector<uint32_t>{});
    PostMessage(mainWindow, WM_COMMAND, CMD_BEST_LIST, 0);
  });
  Step([&] {
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, ID_TIME_HEADER), u"Zeit");
    EXPECT_EQ(ItemText(dialog, ID_FIRST_TIME), c.shown);
    EXPECT_EQ(ItemText(dialog, ID_FIRST_TIME + 1), c.seconds ? u"P0" : u"");
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Step([&] { EXPECT_EQ(OpenDialog(), nullptr); });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Times, ListFromMenuTest,
    testing::Values(ShownCase{"Empty", 0, u""}, ShownCase{"Seconds", 7, u"0:07"},
                    ShownCase{"TenMinutes", 600, u"10:00"}, ShownCase{"Longest", 5999, u"99:59"},
                    ShownCase{"BeyondTheClock", 7200, u"120:00"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
