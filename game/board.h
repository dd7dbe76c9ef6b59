// The game model: the board, each side's counters and the game state flags, with the small
// operations that every other module uses on them. Points and moves are in game/move.h.
#pragma once

#include <cstdint>

#include "game/move.h"

// Piece counts.
constexpr int PIECES_PER_SIDE = 9;  // pieces each colour starts with in hand
constexpr int LINE_COUNT = 16;      // lines of three points
constexpr int POINT_COUNT = 24;

// Cell bits.
constexpr int32_t CELL_POINT = 0x1;     // the cell is one of the 24 points
constexpr int32_t CELL_OCCUPIED = 0x2;  // a piece stands on the point
constexpr int32_t CELL_WHITE = 0x4;     // the piece is white; clear means black
constexpr int32_t CELL_IN_ROW = 0x8;    // the piece belongs to a closed row

// Cell values in use (a piece may also carry CELL_IN_ROW: 11 or 15).
constexpr int32_t EMPTY_POINT = CELL_POINT;
constexpr int32_t BLACK_PIECE = CELL_POINT | CELL_OCCUPIED;
constexpr int32_t WHITE_PIECE = CELL_POINT | CELL_OCCUPIED | CELL_WHITE;

// GameFlags bits.
constexpr uint32_t GF_RUNNING = 0x1;        // a game is in progress
constexpr uint32_t GF_ANIMATING = 0x2;      // a computer move is being played back
constexpr uint32_t GF_WHITE_TO_MOVE = 0x4;  // white is the mover; same value as CELL_WHITE
constexpr uint32_t GF_PLACING = 0x8;        // the mover had pieces in hand at turn start
constexpr uint32_t GF_JUMPING = 0x10;       // the mover had lost 6 pieces at turn start
constexpr uint32_t GF_REMOVING = 0x100;     // the mover closed a row and must remove
constexpr uint32_t GF_TURN_DONE = 0x1000;   // the turn is complete; waiting for next player
static_assert(GF_WHITE_TO_MOVE == static_cast<uint32_t>(CELL_WHITE));

// Neighbour directions.
constexpr int DIR_UP = 1;     // b lower
constexpr int DIR_RIGHT = 2;  // a higher
constexpr int DIR_DOWN = 3;   // b higher
constexpr int DIR_LEFT = 4;   // a lower

// PlayerInfo indices.
constexpr int WHITE = 0;
constexpr int BLACK = 1;

// 7 x 7 cell words; cell[a][b] is element a*7 + b, so a screen column is contiguous.
struct Board {
  int32_t cell[BOARD_SIZE][BOARD_SIZE];
};
static_assert(sizeof(Board) == 196);

// One side's counters, in this order.
struct PlayerInfo {
  int32_t isComputer;  // nonzero when the computer plays this colour; a new game keeps it
  int32_t lost;        // pieces the opponent has removed, 0 to 7
  int32_t inHand;      // pieces not yet placed, 9 down to 0
};

// One of the 16 lines: its three points in increasing order of the coordinate that varies.
struct BoardLine {
  GridPoint point[3];
  bool isColumn;  // a is fixed (vertical on screen); otherwise b is fixed
};

extern Board gameBoard;           // the live board of the game being played
extern PlayerInfo playerInfo[2];  // the live counters, indexed WHITE and BLACK
extern uint32_t GameFlags;        // the live game state, GF_ bits; 0 means no game
// The 16 lines: rows for b = 0..6 (the row b = 3 cut in two at the centre), then columns
// for a = 0..6 likewise. The evaluation scans them in this order.
inline constexpr BoardLine boardLines[LINE_COUNT] = {
    // Rows: b fixed, a rising.
    {{{0, 0}, {3, 0}, {6, 0}}, false},
    {{{1, 1}, {3, 1}, {5, 1}}, false},
    {{{2, 2}, {3, 2}, {4, 2}}, false},
    {{{0, 3}, {1, 3}, {2, 3}}, false},
    {{{4, 3}, {5, 3}, {6, 3}}, false},
    {{{2, 4}, {3, 4}, {4, 4}}, false},
    {{{1, 5}, {3, 5}, {5, 5}}, false},
    {{{0, 6}, {3, 6}, {6, 6}}, false},
    // Columns: a fixed, b rising.
    {{{0, 0}, {0, 3}, {0, 6}}, true},
    {{{1, 1}, {1, 3}, {1, 5}}, true},
    {{{2, 2}, {2, 3}, {2, 4}}, true},
    {{{3, 0}, {3, 1}, {3, 2}}, true},
    {{{3, 4}, {3, 5}, {3, 6}}, true},
    {{{4, 2}, {4, 3}, {4, 4}}, true},
    {{{5, 1}, {5, 3}, {5, 5}}, true},
    {{{6, 0}, {6, 3}, {6, 6}}, true},
};

// Empties the board, clears GameFlags, refills both hands and empties the undo record.
void ResetGame();
// The live board's cell at (a, b), or 0 for any coordinate off the grid.
int32_t CellAt(int32_t a, int32_t b);
// True when (a, b) is one of the 24 points: a = b, a + b = 6, a = 3 or b = 3, not the centre.
bool IsPoint(int32_t a, int32_t b);

// GameFlags accessors.
uint32_t GetGameFlags();
void SetGameFlags(uint32_t word);
void AddGameFlags(uint32_t mask);
void ClearGameFlags(uint32_t mask);
// True when every bit of mask is set; an empty mask gives true.
bool HasGameFlags(uint32_t mask);
// WHITE when GF_WHITE_TO_MOVE is set, else BLACK.
int MoverIndex();
// The other index.
int OpponentIndex();

// Hands the turn to the other side and sets the phase bits for it.
void BeginTurn();

// Distance between neighbouring points along a line at coordinate x: |x - 3|, or 1 at 3.
int32_t LineStep(int32_t x);
// The neighbour candidate of (a, b) in a direction, unvalidated; any other code gives (a, b).
Move Neighbour(int32_t a, int32_t b, int direction);
// True when point lies on the grid and is a point without a piece.
bool IsEmptyPointAt(const Board& board, GridPoint point);
// True when point lies on the grid and is a point with a piece.
bool IsOccupiedPointAt(const Board& board, GridPoint point);

// Applies move to board (live or copy) with the phase and colour of the live GameFlags;
// placement and removal change the live counters. An off-grid target is reported.
void SetMoveInField(Board& board, const Move& move);

// True when, for each colour, pieces on board + lost + inHand of the live counters = 9.
bool PieceCountsConsistent(const Board& board);

// The model links no window code. Where it must tell the player something (SetMoveInField
// refusing a bad Move), it calls the message function the program installs, a message box
// owned by the main window; without one (the engine tool, the model's tests) nothing is
// shown. Null removes it.
void SetModelMessage(void (*show)(const char16_t* text, const char16_t* caption));
