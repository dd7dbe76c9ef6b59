// Files and folders of the tests: where the build put the programs, private temporary
// folders, and whole files read and written at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder of the running test program, where the build puts every program and library.
std::string ProgramFolder();
// A new private folder under the temporary folder (TMPDIR, else /tmp), named after
// `prefix`; empty when it cannot be made. The caller removes it with RemoveFolder.
std::string MakeTempFolder(const char* prefix);
void RemoveFolder(const std::string& folder);
// The whole file as bytes; empty when it cannot be read. `opened` (may be null) tells
// whether the file could be opened at all, so an empty file is told from a missing one.
std::string ReadWholeFile(const std::string& path, bool* opened = nullptr);
std::vector<uint8_t> ReadWholeFileBytes(const std::string& path);
// Writes text to a file, replacing what was there; false on failure.
bool WriteText(const std::string& path, const std::string& text);
