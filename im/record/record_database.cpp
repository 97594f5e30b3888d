// The three exports over one process-wide SQLite handle. No lock: callers use the library from
// one thread at a time.
#include <windows.h>

#include <string>

#include <sqlite3.h>

#include "PZRecord.h"

namespace {

sqlite3* g_database = nullptr;

// SQLite takes UTF-8 file names; the callers' paths are in the ANSI code page.
bool AnsiToUtf8(const char* ansi, std::string& utf8) {
    int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (wideLength <= 0) return false;
    std::wstring wide(wideLength, L'\0');
    if (!MultiByteToWideChar(CP_ACP, 0, ansi, -1, &wide[0], wideLength)) return false;
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    utf8.assign(length, '\0');
    if (!WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], length, nullptr, nullptr))
        return false;
    utf8.resize(length - 1);
    return true;
}

}  // namespace

extern "C" int __cdecl DB_Open(const char* path) {
    if (g_database) return 1;
    if (!path) return 0;
    std::string utf8;
    if (!AnsiToUtf8(path, utf8)) return 0;
    sqlite3* database = nullptr;
    if (sqlite3_open(utf8.c_str(), &database) != SQLITE_OK) {
        sqlite3_close(database);
        return 0;
    }
    g_database = database;
    return 1;
}

extern "C" int __cdecl DB_Exec(const char* sql, PZRecordRowCallback callback, void* argument,
                               char** errorMessage) {
    if (!g_database && !DB_Open("")) return 0;
    return sqlite3_exec(g_database, sql, callback, argument, errorMessage) == SQLITE_OK ? 1 : 0;
}

extern "C" int __cdecl DB_Close(void) {
    if (!g_database) return 0;
    int result = sqlite3_close(g_database);
    g_database = nullptr;
    return result;
}
