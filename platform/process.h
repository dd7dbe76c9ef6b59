// Starting other programs. The handheld's programs are known by their names there; the
// platform maps each name it knows to a program of ours and starts that one, found beside
// the running program or in the install folder, never through PATH or the current folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// What CreateProcess reports about a started program.
struct PROCESS_INFORMATION {
  void* hProcess;     // always null: nothing waits for a started program or closes it
  void* hThread;      // always null
  DWORD dwProcessId;  // the started program's process id; 0 when the host only recorded it
  DWORD dwThreadId;   // always 0
};

// Starts a program of the handheld without waiting for it: "PegHelp.exe" (any case) is our
// help viewer, which gets the command line as its one argument. Attributes, inheritance,
// flags, environment, folder and start-up information are ignored: the program runs in
// this program's environment with no input and none of its descriptors. FALSE, with info
// zeroed, for any other name or when the program is missing or cannot be started.
BOOL CreateProcess(LPCWSTR application, LPWSTR commandLine, void* processAttributes,
                   void* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   void* environment, LPCWSTR currentDirectory, void* startupInfo,
                   PROCESS_INFORMATION* info);

// Beyond the handheld: where the platform looks for its programs and their files. The help
// viewer finds its help files by the same rule.
namespace proc {

// The folders searched, in order: the running program's own (from /proc/self/exe), then
// the install folder. Never the current folder.
std::vector<std::string> ProgramFolders();

// The path of the first regular file of that plain name in the folders; false when none
// holds one, or when the name is empty, starts with '.' or has a path separator or a
// control character. Folders that are not absolute are passed over.
bool FindInFolders(std::string_view name, const std::vector<std::string>& folders,
                   std::string* path);

// The file a command line names, as the help viewer reads its one argument: without the
// blanks around it and without one pair of quotes around the rest. Empty for null.
std::u16string CommandLineFile(LPCWSTR commandLine);

}  // namespace proc
