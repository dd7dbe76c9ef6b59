// The resource script grammar: LANGUAGE, STRINGTABLE, MENU, DIALOG/DIALOGEX, BITMAP,
// ICON, VERSIONINFO, RCDATA and named types.
#pragma once

#include <vector>

#include "tools/rc/encode.h"
#include "tools/rc/lexer.h"

namespace rc {

// Reads the whole script into its resources; false at the first error, whose reason is
// left in the lexer's error.
bool ParseScript(Lexer* lexer, std::vector<Resource>* out);

}  // namespace rc
