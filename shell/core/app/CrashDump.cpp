#include "CrashDump.h"

#include <dbghelp.h>

#include <ctime>

#include "HostBinding.h"
#include "fw/MessageBox.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/common/SystemLibrary.h"

namespace {

typedef BOOL(WINAPI* MiniDumpWriteDumpProc)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                            PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
typedef BOOL(WINAPI* SymInitializeProc)(HANDLE, PCSTR, BOOL);
typedef BOOL(WINAPI* SymCleanupProc)(HANDLE);

CrashFolderOpener g_openFolder;

CString ExecutablePath() {
    char small[260] = {};
    DWORD length = GetModuleFileNameA(nullptr, small, sizeof(small));
    if (length > 0 && length < sizeof(small)) return CString(small);
    char large[1024] = {};
    length = GetModuleFileNameA(nullptr, large, sizeof(large));
    return length > 0 && length < sizeof(large) ? CString(large) : CString();
}

// The dump writer of the system folder, by full path, with the symbol handler's set-up.
struct DumpWriter {
    MiniDumpWriteDumpProc writeDump;
    SymInitializeProc initialize;
    SymCleanupProc cleanup;
};

DumpWriter BindDumpWriter() {
    HMODULE dbghelp = LoadSystemLibrary("dbghelp.dll");
    return DumpWriter{BindProc<MiniDumpWriteDumpProc>(dbghelp, "MiniDumpWriteDump"),
                      BindProc<SymInitializeProc>(dbghelp, "SymInitialize"), BindProc<SymCleanupProc>(dbghelp, "SymCleanup")};
}

void OpenFolderInShell(const CString& folder) {
    ShellExecuteA(nullptr, "explore", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void SetCrashFolderOpener(CrashFolderOpener opener) { g_openFolder = opener; }

CString WriteCrashDump(EXCEPTION_POINTERS* exception) {
    CString executable = ExecutablePath();
    if (executable.IsEmpty()) return CString();
    CString folder = executable.Left(executable.ReverseFind('\\')) + "\\Dump\\";
    CreateDirectoryA(folder, nullptr);

    char stamp[64] = {};
    time_t now = time(nullptr);
    struct tm* local = localtime(&now);
    if (!local || !strftime(stamp, sizeof(stamp), "%Y-%m-%d-%H-%M-%S", local)) return CString();
    CString name;
    name.Format("%s(%s).dmp", "", stamp);
    CString path = folder + name;

    DumpWriter writer = BindDumpWriter();
    if (!writer.writeDump) return CString();
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return CString();
    MINIDUMP_EXCEPTION_INFORMATION information = {};
    information.ThreadId = GetCurrentThreadId();
    information.ExceptionPointers = exception;
    information.ClientPointers = TRUE;
    // A dump needs no symbols. Left to itself, the writer may set up the symbol handler by reading
    // the symbols of every loaded module first, which takes many seconds on a busy machine while
    // the crashed program hangs; set up without loading modules, it writes at once.
    BOOL symbols = writer.initialize && writer.cleanup && writer.initialize(GetCurrentProcess(), nullptr, FALSE);
    BOOL written = writer.writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                    exception ? &information : nullptr, nullptr, nullptr);
    if (symbols) writer.cleanup(GetCurrentProcess());
    CloseHandle(file);
    return written ? path : CString();
}

LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS* exception) {
    try {
        CString path = WriteCrashDump(exception);
        CString text = "程序出错了!\r\n请将%s文件,发送给Lumora客户端组。谢谢";
        IMIVGLobalConfig* config = static_cast<IMIVGLobalConfig*>(HostGetObject("MIVGlobalConfig", ""));
        if (config) text = config->Replace(text);
        CString message;
        message.Format(text, path.GetString());
        AfxMessageBox(message, MB_OK);
        CString folder = path.Left(path.ReverseFind('\\') + 1);
        if (folder.IsEmpty()) {
            CString executable = ExecutablePath();
            folder = executable.Left(executable.ReverseFind('\\')) + "\\Dump\\";
        }
        if (g_openFolder)
            g_openFolder(folder);
        else
            OpenFolderInShell(folder);
    } catch (...) {
    }
    return EXCEPTION_EXECUTE_HANDLER;
}
