// Platform-internal: where the platform's programs and their files are looked for, and the
// real start of a program. The help viewer finds its files by the same rule.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace proc {

// The folders searched, in order: the running program's own (from /proc/self/exe), then
// the install folder. Never the current folder.
std::vector<std::string> ProgramFolders();

// The path of the first regular file of that plain name in the folders; false when none
// holds one, or when the name is empty, starts with '.' or has a path separator or a
// control character. Folders that are not absolute are passed over.
bool FindInFolders(std::string_view name, const std::vector<std::string>& folders,
                   std::string* path);

// The program of ours for a program name of the handheld (compared without case); null
// for a name the platform does not know.
const char* MappedProgram(LPCWSTR application);

// Finds the program in the folders and starts it with the argument as its one argument
// (none when empty), input from /dev/null and no descriptor but the standard ones,
// without waiting; a thread reaps it when it ends. False when it is missing or could not
// be started.
bool StartProgram(const char* program, const std::string& argument,
                  const std::vector<std::string>& folders, pid_t* pid);

}  // namespace proc
