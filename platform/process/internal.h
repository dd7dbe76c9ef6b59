// Platform-internal: the handheld's program names mapped to ours, and the real start of a
// program. Where programs are looked for is public (platform/process.h).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "platform/types.h"

namespace proc {

// The folder the program's libraries are installed in, fixed when it is built.
const char* InstallFolder();

// The program of ours for a program name of the handheld (compared without case); null
// for a name the platform does not know.
const char* MappedProgram(LPCWSTR application);

// Finds the program in the folders and starts it with the argument as its one argument
// (none when empty), input from /dev/null and no descriptor but the standard ones,
// without waiting; a thread reaps it when it ends. False when it is missing or could not
// be started.
bool StartProgram(const char* program, const std::string& argument,
                  const std::vector<std::string>& folders, pid_t* pid);

// Starts the program at the absolute path, named name, with the argument (none when
// empty), as StartProgram describes, without waiting; false when it could not be started.
// spawn.cpp for a system with processes, spawn_none.cpp for the browser, which has none.
bool Spawn(const std::string& path, const char* name, const std::string& argument, pid_t* pid);

}  // namespace proc
