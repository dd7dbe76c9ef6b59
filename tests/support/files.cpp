/*
 * Helpers for test files and folders: the running program's folder from /proc/self/exe, unique
 * temporary folders made by mkdtemp, recursive removal that ignores errors, and whole-file reading
 * and writing in binary mode.
 */
#include "tests/support/files.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string ProgramFolder() {
  char self[PATH_MAX];
  // readlink does not terminate the text, so the returned length builds the string; on failure the
  // current folder is used.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

std::string MakeTempFolder(const char* prefix) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp fills in the six X characters in place, so pattern becomes the new folder's path.
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

std::string ReadWholeFile(const std::string& path, bool* opened) {
  std::ifstream in(path, std::ios::binary);
  if (opened != nullptr) *opened = in.is_open();
  std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  // A stream read error discards the partial text and returns it empty.
  if (in.bad()) text.clear();
  return text;
}

std::vector<uint8_t> ReadWholeFileBytes(const std::string& path) {
  std::string text = ReadWholeFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file.flush());
}
