// Names a script may use without defining them: the window, dialog and control styles,
// the dialog results, the language numbers and the version-block constants.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

// The value of a built-in name; false when there is none of that name.
bool LookupSymbol(const std::string& name, int64_t* value);

}  // namespace rc
