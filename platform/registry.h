// The settings registry: keys and typed values under HKEY_LOCAL_MACHINE, kept in one
// human-readable file of the user's own. Names of keys and values compare without regard
// to case (ASCII and Latin-1 letters); a name keeps the case it was first written with.
// Changes are written to the file, whole and atomically, when the last open key is closed
// or a key is flushed.
//
// The file is $TESSEL_REGISTRY when that is set (empty: no file, nothing is kept), else
// $XDG_CONFIG_HOME/tessel/registry when that is an absolute path, else
// $HOME/.config/tessel/registry; its folder is made (0700) by the first save, the file is
// 0600. It is read on first use and kept in memory. It reads like an exported registry
// (platform/registry/store_file.cpp has the whole grammar):
//
//   ; Tessel settings registry, format 1
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Apps\Varo The Tessel]
//   "Odd"=hex(1):41,00,42
//   "Player"="Jörg \"the Great\""
//   "SoundOn"=dword:00000001
//
//   ; end
//
// A file that is damaged, cut short or not ours is never fatal: the registry starts empty,
// and the first save keeps the old file beside the new one as "<file>.damaged-<time>". A
// file that exists but cannot be read starts empty too and is never replaced: saves fail
// with ERROR_ACCESS_DENIED. Nothing is ever printed.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct RegistryKey;
using HKEY = RegistryKey*;
using REGSAM = DWORD;

// The one root there is.
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002));

// Results.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;  // no such key or value
constexpr LONG ERROR_ACCESS_DENIED = 5;   // the store cannot be written
constexpr LONG ERROR_INVALID_HANDLE = 6;  // not an open key
constexpr LONG ERROR_OUTOFMEMORY = 14;    // the store is full
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;  // the value is larger than the caller's buffer

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;  // UTF-16 text with its terminating zero
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;  // 4 bytes, little-endian

// Options, access and dispositions; access is not checked.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key below `key` (a path of names separated by backslashes).
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
// Opens the key, or creates it with every missing key on its path; `disposition` (may be
// null) says which. Class and security are ignored.
LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                    REGSAM access, void* security, HKEY* result, DWORD* disposition);
// Reads a value: its type into *type and its bytes into data, *size in, bytes out. A value
// larger than *size fails with ERROR_MORE_DATA and *size set to its size; a null data
// only asks the size.
LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* size);
// Writes a value of that type with `size` bytes from data (null when size is 0), in memory;
// ERROR_OUTOFMEMORY when it is larger than 64 KiB or the store (at most 1 MiB of file) is
// full. A null or empty name is the key's default value.
LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size);
// Writes the store now when it has changed; ERROR_ACCESS_DENIED when the file cannot be
// written (the changes stay, and the next close or flush tries again).
LONG RegFlushKey(HKEY key);
// Closes an open key; the last one closed writes the store when it has changed, with the
// result of RegFlushKey. Closing HKEY_LOCAL_MACHINE does nothing.
LONG RegCloseKey(HKEY key);
