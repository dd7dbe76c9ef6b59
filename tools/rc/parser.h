// The resource script grammar: LANGUAGE, STRINGTABLE, MENU, DIALOG/DIALOGEX, BITMAP,
// ICON, VERSIONINFO, RCDATA and named types.
#pragma once

#include <vector>

#include "tools/rc/encode.h"
#include "tools/rc/lexer.h"

namespace rc {

// Reads the whole script and returns its resources; fails on the first error.
std::vector<Resource> ParseScript(Lexer& lexer);

}  // namespace rc
