// Built-in names of the resource compiler. The style names are collected from the
// platform headers at configure time (rc_styles.inc), so their values have one source.
#include "tools/rc/symbols.h"

#include <map>

#include "platform/dialog.h"
#include "platform/window.h"

namespace rc {

namespace {

const std::map<std::string, int64_t>& Table() {
  static const std::map<std::string, int64_t> table = {
#include "rc_styles.inc"
      {"IDOK", IDOK},
      {"IDCANCEL", IDCANCEL},
      {"IDYES", IDYES},
      {"IDNO", IDNO},
      {"IDC_STATIC", -1},
      // Primary languages and sublanguages.
      {"LANG_NEUTRAL", 0x00},
      {"LANG_GERMAN", 0x07},
      {"LANG_ENGLISH", 0x09},
      {"LANG_FRENCH", 0x0C},
      {"LANG_ITALIAN", 0x10},
      {"LANG_DUTCH", 0x13},
      {"LANG_SPANISH", 0x0A},
      {"SUBLANG_NEUTRAL", 0x00},
      {"SUBLANG_DEFAULT", 0x01},
      {"SUBLANG_SYS_DEFAULT", 0x02},
      {"SUBLANG_GERMAN", 0x01},
      {"SUBLANG_GERMAN_SWISS", 0x02},
      {"SUBLANG_GERMAN_AUSTRIAN", 0x03},
      {"SUBLANG_ENGLISH_US", 0x01},
      {"SUBLANG_ENGLISH_UK", 0x02},
      {"SUBLANG_FRENCH", 0x01},
      {"SUBLANG_ITALIAN", 0x01},
      {"SUBLANG_DUTCH", 0x01},
      {"SUBLANG_SPANISH", 0x01},
      // Version block: file flags, operating systems, file types.
      {"VS_FF_DEBUG", 0x01},
      {"VS_FF_PRERELEASE", 0x02},
      {"VS_FF_PATCHED", 0x04},
      {"VS_FF_PRIVATEBUILD", 0x08},
      {"VS_FF_INFOINFERRED", 0x10},
      {"VS_FF_SPECIALBUILD", 0x20},
      {"VS_FFI_FILEFLAGSMASK", 0x3F},
      {"VOS_UNKNOWN", 0x00000000},
      {"VOS__WINDOWS32", 0x00000004},
      {"VOS_NT", 0x00040000},
      {"VOS_NT_WINDOWS32", 0x00040004},
      {"VOS_WINCE", 0x00050000},
      {"VFT_UNKNOWN", 0},
      {"VFT_APP", 1},
      {"VFT_DLL", 2},
      {"VFT2_UNKNOWN", 0},
  };
  return table;
}

}  // namespace

bool LookupSymbol(const std::string& name, int64_t* value) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  *value = it->second;
  return true;
}

}  // namespace rc
