// The registry store. Key layout under HKEY_LOCAL_MACHINE\SOFTWARE\Apps\Varo The Tessel:
// the values "SoundOn", "AutoPlay", "Animation"; "ScoreList\Item1..5" with "Score" and
// "Player"; "PlayerList\Item1..2" with "Option". Nothing here reports a failure.
#include "store/settings.h"

#include <string>

#include "app/app.h"
#include "app/text.h"
#include "game/board.h"
#include "store/bestlist.h"

int32_t SoundOn = 0;
int32_t AutoPlay = 0;
int32_t AnimationMode = 0;

namespace {

constexpr LPCWSTR APPS_KEY = u"SOFTWARE\\Apps";
constexpr LPCWSTR COMPANY = u"Varo";
constexpr int PLAYER_ITEMS = 2;

// Every key this module opens is closed again when its scope ends, so that the registry
// writes its file once the last one is closed.
struct OpenKey {
  HKEY key = nullptr;
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key != nullptr) RegCloseKey(key);
  }
};

bool Open(HKEY parent, LPCWSTR name, OpenKey* out) {
  return parent != nullptr &&
         RegOpenKeyEx(parent, name, 0, KEY_ALL_ACCESS, &out->key) == ERROR_SUCCESS;
}

bool OpenOrCreate(HKEY parent, LPCWSTR name, OpenKey* out) {
  if (Open(parent, name, out)) return true;
  DWORD disposition = 0;
  WCHAR noClass[] = u"";
  return parent != nullptr &&
         RegCreateKeyEx(parent, name, 0, noClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &out->key, &disposition) == ERROR_SUCCESS;
}

// "Varo The Tessel": the company and string 1 of the program's own resources, so the key
// is the same in every language.
std::u16string ProductKeyName() {
  std::u16string name = COMPANY;
  name += u" ";
  name += GetAppString(APP_NAME_STRING);
  return name;
}

std::u16string ItemName(int item) {
  std::u16string name = u"Item";
  for (char c : std::to_string(item)) name += static_cast<char16_t>(c);
  return name;
}

void WriteDword(HKEY key, LPCWSTR name, int32_t value) {
  RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// A REG_SZ with its terminating zero.
void WriteString(HKEY key, LPCWSTR name, const WCHAR* text) {
  DWORD units = 0;
  while (text[units] != 0) ++units;
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                (units + 1) * sizeof(WCHAR));
}

bool IsHighHalf(WCHAR c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowHalf(WCHAR c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Copies the first `units` units of a name, leaving out each half of a surrogate pair that
// comes without its other half (a name cut inside a character): half a character is no
// character, and no text should carry one.
void CopyWholeCharacters(const WCHAR* from, DWORD units, WCHAR* name) {
  DWORD k = 0;
  for (DWORD i = 0; i < units; ++i) {
    WCHAR c = from[i];
    bool pairedHigh = IsHighHalf(c) && i + 1 < units && IsLowHalf(from[i + 1]);
    bool pairedLow = IsLowHalf(c) && i > 0 && IsHighHalf(from[i - 1]);
    if ((IsHighHalf(c) || IsLowHalf(c)) && !pairedHigh && !pairedLow) continue;
    name[k++] = c;
  }
  name[k] = 0;
}

// A stored name fits when its bytes hold a terminating zero within the name's 32 units;
// anything else counts as missing.
bool ReadName(HKEY key, WCHAR* name) {
  WCHAR buffer[NAME_UNITS] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  if (RegQueryValueEx(key, u"Player", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS)
    return false;
  for (DWORD i = 0; i < size / sizeof(WCHAR); ++i) {
    if (buffer[i] == 0) {
      CopyWholeCharacters(buffer, i, name);
      return true;
    }
  }
  return false;
}

void LoadBestRow(HKEY item, BestEntry* row) {
  int32_t seconds = 0;
  ReadDwordOrDefault(item, u"Score", &seconds, 0);
  row->seconds = static_cast<uint32_t>(seconds);
  if (!ReadName(item, row->name)) {
    row->name[0] = 0;
    WriteString(item, u"Player", row->name);
  }
}

void LoadBestList(HKEY product) {
  OpenKey scores;
  if (!OpenOrCreate(product, u"ScoreList", &scores)) return;
  for (int item = 1; item <= BEST_ROWS; ++item) {
    OpenKey row;
    if (!OpenOrCreate(scores.key, ItemName(item).c_str(), &row)) return;
    LoadBestRow(row.key, &BestList[item - 1]);
  }
}

bool LoadPlayers(HKEY product) {
  OpenKey players;
  if (!OpenOrCreate(product, u"PlayerList", &players)) return false;
  for (int item = 1; item <= PLAYER_ITEMS; ++item) {
    OpenKey row;
    if (!OpenOrCreate(players.key, ItemName(item).c_str(), &row)) return false;
    ReadDwordOrDefault(row.key, u"Option", &playerInfo[item - 1].isComputer, 0);
  }
  return true;
}

void SaveBestList(HKEY product) {
  OpenKey scores;
  if (!Open(product, u"ScoreList", &scores)) return;
  for (int item = 1; item <= BEST_ROWS; ++item) {
    OpenKey row;
    if (!Open(scores.key, ItemName(item).c_str(), &row)) continue;
    WriteDword(row.key, u"Score", static_cast<int32_t>(BestList[item - 1].seconds));
    WriteString(row.key, u"Player", BestList[item - 1].name);
  }
}

void SavePlayers(HKEY product) {
  OpenKey players;
  if (!Open(product, u"PlayerList", &players)) return;
  for (int item = 1; item <= PLAYER_ITEMS; ++item) {
    OpenKey row;
    if (!Open(players.key, ItemName(item).c_str(), &row)) continue;
    WriteDword(row.key, u"Option", playerInfo[item - 1].isComputer);
  }
}

}  // namespace

bool ReadDwordOrDefault(HKEY key, LPCWSTR valueName, int32_t* variable, int32_t defaultValue) {
  // The type stored is not looked at: whatever fits into 4 bytes is taken as it is.
  int32_t value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
      ERROR_SUCCESS) {
    *variable = value;
    return true;
  }
  *variable = defaultValue;
  return RegSetValueEx(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(variable),
                       sizeof *variable) == ERROR_SUCCESS;
}

bool LoadSettings() {
  OpenKey apps, product;
  if (!OpenOrCreate(HKEY_LOCAL_MACHINE, APPS_KEY, &apps)) return false;
  if (!OpenOrCreate(apps.key, ProductKeyName().c_str(), &product)) return false;
  ReadDwordOrDefault(product.key, u"SoundOn", &SoundOn, 1);
  ReadDwordOrDefault(product.key, u"AutoPlay", &AutoPlay, 0);
  ReadDwordOrDefault(product.key, u"Animation", &AnimationMode, 2);
  LoadBestList(product.key);
  return LoadPlayers(product.key);
}

bool SaveSettings() {
  OpenKey apps, product;
  if (!Open(HKEY_LOCAL_MACHINE, APPS_KEY, &apps)) return false;
  if (!Open(apps.key, ProductKeyName().c_str(), &product)) return false;
  WriteDword(product.key, u"SoundOn", SoundOn);
  WriteDword(product.key, u"AutoPlay", AutoPlay);
  WriteDword(product.key, u"Animation", AnimationMode);
  SaveBestList(product.key);
  SavePlayers(product.key);
  return true;
}

int32_t EffectiveAnimationMode() {
  if (AnimationMode < ANIMATION_OFF || AnimationMode > ANIMATION_BLINK) return ANIMATION_NORMAL;
  return AnimationMode;
}
