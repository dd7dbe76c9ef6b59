// The help in the browser: the help viewer's start shows the help file's page over the game.
#pragma once

#include "platform/types.h"

namespace web {

// Host::startProcess for the browser: the help viewer ("PegHelp.exe", any case) with the
// game's help file opens that file's page in the language the platform chose, in a panel
// over the game (help.js); true when it opened. Every other program, and any other file,
// is refused: the page has no other programs and carries no other help file.
bool StartHelp(LPCWSTR application, LPCWSTR commandLine);

}  // namespace web
