// Plain functions over the Windows profile (INI) calls; each takes the file path last and
// refuses to touch a file that does not exist. Reads find the file as its last save left it, also
// where a save into a file that another program held was cut short.
#pragma once

#include "fw/Collections.h"
#include "fw/String.h"

// The longest file whose names GetIniKeyNames reads, into a buffer as long as the file, and the
// longest that a change (WriteIniString, CIni's writes) reads whole or makes. Ours are at most some
// hundreds of kilobytes (the pinyin table); a block definition file tens of them.
const DWORD kIniNamesFileByteLimit = 16 * 1024 * 1024;

// Empties out and appends the key names of the section, or the section names for a NULL section;
// FALSE when out or path is NULL or the file is missing, empty or longer than
// kIniNamesFileByteLimit (not read).
BOOL GetIniKeyNames(const char* section, CStringArray* out, const char* path);
// The whole value, however long.
CString GetIniString(const char* section, const char* key, const char* defaultText, const char* path);
// FALSE without touching out when the path is NULL or the file is missing; otherwise out is
// the value and the result tells whether it is not empty.
BOOL ReadIniString(const char* section, const char* key, CString& out, const char* path);
// GetPrivateProfileInt's value of the key (defaultValue when the key is missing or the file cannot
// be read now).
UINT GetIniInt(const char* section, const char* key, INT defaultValue, const char* path);
// FALSE when the file is missing or cannot be read now, or the key holds no number (out becomes 0);
// 2147483647 counts as missing.
BOOL ReadIniInt(const char* section, const char* key, int* out, const char* path);
// Writes only into an existing file, by the profile call's rules (a NULL value deletes the key, a
// NULL key the section). The file is replaced whole, never rewritten in place: FALSE, with the file
// as it was, when it is read-only, longer than kIniNamesFileByteLimit or cannot be saved.
BOOL WriteIniString(const char* section, const char* key, const char* value, const char* path);
