/*
 * Writes a minidump into a Dump folder beside the executable and reports it. The filter writes the
 * dump, shows a box that names the path, and opens the folder through a hook that can be replaced,
 * then tells the system to run the handler. g_openFolder is that one shared hook; when it is
 * empty, the shell's explore verb is used.
 */
#include "CrashDump.h"

#include <ctime>

#include "HostBinding.h"
#include "fw/MessageBox.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/common/MiniDump.h"

namespace {

CrashFolderOpener g_openFolder;

// GetModuleFileNameA returns the buffer size when it cuts the path, so a length equal to the size
// means the path was truncated. A 300-character path fills the 260-byte buffer and is retried in
// 1024 bytes; a longer path gives an empty string.
CString ExecutablePath() {
    char small[260] = {};
    DWORD length = GetModuleFileNameA(nullptr, small, sizeof(small));
    if (length > 0 && length < sizeof(small)) return CString(small);
    char large[1024] = {};
    length = GetModuleFileNameA(nullptr, large, sizeof(large));
    return length > 0 && length < sizeof(large) ? CString(large) : CString();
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
    // The result is ignored; a folder that already exists is as good as a new one.
    CreateDirectoryA(folder, nullptr);

    char stamp[64] = {};
    time_t now = time(nullptr);
    struct tm* local = localtime(&now);
    // strftime returns 0 when the stamp does not fit; in that case no dump is written.
    if (!local || !strftime(stamp, sizeof(stamp), "%Y-%m-%d-%H-%M-%S", local)) return CString();
    CString name;
    name.Format("%s(%s).dmp", "", stamp);
    CString path = folder + name;

    bool written = WriteMiniDump(path, exception);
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
        // Left(pos + 1) keeps the trailing backslash. An empty path gives -1 + 1 = 0 characters,
        // so the folder is then rebuilt from the executable's path.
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
