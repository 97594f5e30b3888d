/*
 * Writes a minidump of the crash into a "Dump" folder beside the module, named by the local time.
 */
#include "ManagerCrashDump.h"

#include <ctime>
#include <string>

#include "files/path_parts.h"
#include "shell/common/MiniDump.h"

LONG WINAPI ManagerCrashDumpFilter(EXCEPTION_POINTERS* exception) {
    const std::string folder = files::ModuleFolder(nullptr) + "Dump\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    char stamp[64] = {};
    time_t now = time(nullptr);
    // When localtime fails, the stamp stays empty and the file is named "().dmp".
    if (struct tm* local = localtime(&now)) strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", local);
    const std::string path = folder + "(" + stamp + ").dmp";
    WriteMiniDump(path.c_str(), exception);
    return EXCEPTION_EXECUTE_HANDLER;
}
