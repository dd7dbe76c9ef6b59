// Platform-internal: where LoadLibrary looks for a library, the language component in the
// user's language first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace res {

// The language component, the one library whose file depends on the user's language.
constexpr char16_t LANGUAGE_COMPONENT[] = u"TesselLangComp.dll";

// The path of the first existing file of that plain name (UTF-16 for the comparison, UTF-8
// for the path) in the folders, empty ones passed over. For the language component in a
// translation, lang/<code> of each folder comes first. False when no folder holds it.
// searched (may be null) receives the folders looked in, in order.
bool LibraryPath(std::u16string_view fileName, const std::string& utf8Name,
                 const std::string& language, const std::vector<std::string>& folders,
                 std::string* path, std::vector<std::string>* searched = nullptr);

}  // namespace res
