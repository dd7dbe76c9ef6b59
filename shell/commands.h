// The command numbers of the main window: menu items, toolbar buttons, keys and timers
// all arrive as these in WM_COMMAND.
#pragma once

#include "platform/types.h"

constexpr WORD CMD_NEW = 40001;
constexpr WORD CMD_EXIT = 40002;
constexpr WORD CMD_HELP = 40003;
constexpr WORD CMD_ABOUT = 40004;
constexpr WORD CMD_STOP = 40005;
constexpr WORD CMD_UNDO = 40006;
constexpr WORD CMD_BEST_LIST = 40007;
constexpr WORD CMD_NEXT_PLAYER = 40009;
constexpr WORD CMD_SETTINGS = 40010;
constexpr WORD CMD_SOUND = 1998;  // the toolbar's sound check button
