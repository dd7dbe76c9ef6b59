// The computer player's two-ply move search: every legal move of the mover (each permitted
// removal a candidate of its own), scored by the evaluation minus the opponent's best reply.
#pragma once

#include <cstdint>

#include "game/board.h"

// Search constants.
constexpr int SEARCH_DEPTH = 1;              // opponent reply levels below the computer's move
constexpr int32_t SEARCH_FLOOR = -99999999;  // starting best score of every SearchBest call
constexpr int32_t REMOVAL_BONUS = 2000;      // added to every candidate that removes a piece
constexpr uint32_t RANDOM_SPREAD = 10;       // the random term is 0 to 9

extern Move PlaybackMove;  // the computer's last move, for the playback to show

// Chooses the move of the mover named by GameFlags, applies it to the live board and hands
// it to the playback in PlaybackMove, then starts the playback.
void ComputerMove();
// The start of the playback that shows the computer's move on screen; the program installs
// it, the engine tool plays without one. Null removes it.
void SetPlaybackStart(void (*start)());
// Starts the installed playback of PlaybackMove, as ComputerMove does; nothing without one.
void StartPlayback();
// The best candidate score of the mover on position, its Move in bestMove (written only when
// a candidate is scored); -WIN_SCORE when the mover has no move. position is not changed.
int32_t SearchBest(const Board& position, Move& bestMove, int depth);
// Scores the move already made on candidate (each permitted removal separately when it
// closes a row) and keeps the best in bestScore and bestMove. Writes move's removal fields.
void TryCandidate(Board& candidate, int32_t& bestScore, Move& move, Move& bestMove, int depth);
// The score of a finished candidate position for the mover named by GameFlags, with the
// opponent's best reply subtracted while depth > 0. Live flags and counters are restored.
int32_t ScoreCandidate(const Board& candidate, bool removes, int depth);

// The source of the random term, Random unless replaced; null restores Random. Analysis
// and tests use a source that gives 0 to see the evaluation alone.
void SetSearchRandomSource(uint32_t (*source)());
