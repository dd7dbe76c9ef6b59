// The deeper search's evaluation of a position for the side to move: pieces, rows the
// sides can close, double rows, mobility and blocked pieces.
#pragma once

#include <cstdint>

#include "ai/deeppos.h"

constexpr int32_t DEEP_WIN = 1000000;       // a won position, less the plies to the win
constexpr int32_t DEEP_WIN_BOUND = 900000;  // scores beyond this are wins or losses
constexpr int32_t PIECE_VALUE = 1000;

// The score of pos for its mover; higher is better.
int32_t DeepEvaluate(const DeepPos& pos);
