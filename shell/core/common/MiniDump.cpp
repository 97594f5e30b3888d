#include "shell/common/MiniDump.h"

#include <dbghelp.h>

#include "shell/common/SystemLibrary.h"

namespace {

typedef BOOL(WINAPI* MiniDumpWriteDumpProc)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                            PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
typedef BOOL(WINAPI* SymInitializeProc)(HANDLE, PCSTR, BOOL);
typedef BOOL(WINAPI* SymCleanupProc)(HANDLE);

}  // namespace

bool WriteMiniDump(const char* path, EXCEPTION_POINTERS* exception) {
    HMODULE dbghelp = LoadSystemLibrary("dbghelp.dll");
    MiniDumpWriteDumpProc writeDump = BindProc<MiniDumpWriteDumpProc>(dbghelp, "MiniDumpWriteDump");
    SymInitializeProc initialize = BindProc<SymInitializeProc>(dbghelp, "SymInitialize");
    SymCleanupProc cleanup = BindProc<SymCleanupProc>(dbghelp, "SymCleanup");
    if (!writeDump) return false;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    MINIDUMP_EXCEPTION_INFORMATION information = {};
    information.ThreadId = GetCurrentThreadId();
    information.ExceptionPointers = exception;
    information.ClientPointers = TRUE;
    // A dump needs no symbols. Left to itself, the writer may set up the symbol handler by reading
    // the symbols of every loaded module first, which takes many seconds on a busy machine while
    // the crashed program hangs; set up without loading modules, it writes at once.
    bool symbols = initialize && cleanup && initialize(GetCurrentProcess(), nullptr, FALSE);
    bool written = writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                             exception ? &information : nullptr, nullptr, nullptr) != FALSE;
    if (symbols) cleanup(GetCurrentProcess());
    CloseHandle(file);
    return written;
}
