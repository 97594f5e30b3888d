#include "ManagerCrashDump.h"

#include <ctime>
#include <string>

#include "shell/common/MiniDump.h"

namespace {

std::string ExecutableFolder() {
    char small[260] = {};
    DWORD length = GetModuleFileNameA(nullptr, small, sizeof small);
    std::string path;
    if (length > 0 && length < sizeof small) {
        path = small;
    } else {
        char large[1024] = {};
        length = GetModuleFileNameA(nullptr, large, sizeof large);
        if (length > 0 && length < sizeof large) path = large;
    }
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

LONG WINAPI ManagerCrashDumpFilter(EXCEPTION_POINTERS* exception) {
    const std::string folder = ExecutableFolder() + "\\Dump\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    char stamp[64] = {};
    time_t now = time(nullptr);
    if (struct tm* local = localtime(&now)) strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", local);
    const std::string path = folder + "(" + stamp + ").dmp";
    WriteMiniDump(path.c_str(), exception);
    return EXCEPTION_EXECUTE_HANDLER;
}
