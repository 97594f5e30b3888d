#include "ManagerCrashDump.h"

#include <dbghelp.h>

#include <ctime>
#include <string>

namespace {

typedef BOOL(WINAPI* MiniDumpWriteDumpProc)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                            PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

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
    char system[MAX_PATH] = {};
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    HMODULE dbghelp = length && length < MAX_PATH
                          ? LoadLibraryExA((std::string(system) + "\\dbghelp.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                          : nullptr;
    MiniDumpWriteDumpProc writeDump =
        dbghelp ? reinterpret_cast<MiniDumpWriteDumpProc>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")))
                : nullptr;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        if (writeDump) {
            MINIDUMP_EXCEPTION_INFORMATION information;
            information.ThreadId = GetCurrentThreadId();
            information.ExceptionPointers = exception;
            information.ClientPointers = TRUE;
            writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &information, nullptr, nullptr);
        }
        CloseHandle(file);
    }
    return EXCEPTION_EXECUTE_HANDLER;
}
