/*
 * Starts the shell's child programs (the quote client, the software manager and the IM loader)
 * through the process launcher, with paths joined to the program folder and command lines built
 * here. Every lookup in ChildProgramLookups is optional and is checked before it is called. The IM
 * start loads a helper library only long enough to encipher its text, which becomes the loader's
 * single argument, and frees it on every path.
 */
#include "ChildPrograms.h"

#include "LogClient.h"
#include "ProcessPluginManager.h"
#include "PZEncrypt.h"
#include "files/existing_file.h"
#include "shell/IIPCInterface.h"
#include "shell/SyncMessages.h"

namespace {

// Each of these relative paths is appended directly to AppFolder(), with no separator added
// between them.
const char kQuoteClient[] = "SoftwareCenter\\kvrn\\Tavlen.exe";
const char kSoftwareManager[] = "Software\\Kitharn.exe";
const char kIMLibrary[] = "SoftwareCenter\\im\\PZEncrypt.dll";
const char kIMLoader[] = "SoftwareCenter\\im\\PZLoader.exe";

// Room for the enciphered account, with its terminating zero.
const unsigned kCipherBuffer = 256;

}  // namespace

CString QuoteClientCommandLine(const CString& serverName) {
    CString line;
    // The client's own crash-catch switch is not handed on: always 0.
    line.Format(" Runbymiv=1 ServerName=%s CfgName=RW nomenu=true notlogin=true disable_crush=%d",
                serverName.GetString(), 0);
    return line;
}

CString SoftwareManagerCommandLine(int mode, HWND syncWindow) {
    CString line;
    switch (mode) {
    case 1:
        // The handle is passed only while it still names a window, written as a decimal integer.
        if (syncWindow && ::IsWindow(syncWindow))
            line.Format(" -main_window %d", static_cast<int>(reinterpret_cast<INT_PTR>(syncWindow)));
        line += " -softid 0 -hideMainWindow";
        break;
    case 2:
        line = " -kill";
        break;
    case 3:
        line = " -softid 0 -hideMainWindow";
        break;
    // Any other mode yields an empty command line.
    default:
        break;
    }
    return line;
}

HWND FindOwnSyncWindow() {
    const DWORD self = GetCurrentProcessId();
    HWND window = nullptr;
    // Starting each search after the last match walks every top-level window with this class and
    // title, so one owned by another process is passed over.
    while ((window = FindWindowExA(nullptr, window, MIV_SYNC_WINDOW_NAME, MIV_SYNC_WINDOW_NAME)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == self) return window;
    }
    return nullptr;
}

CChildPrograms::CChildPrograms(CProcessPluginManager& launcher, ChildProgramLookups lookups)
    : m_launcher(launcher), m_lookups(std::move(lookups)) {}

// Without the lookup the folder is empty, and the paths stay relative.
CString CChildPrograms::AppFolder() const { return m_lookups.appFolder ? m_lookups.appFolder() : CString(); }

int CChildPrograms::StartupTavlenApplication(BOOL killFirst) {
    const CString executable = AppFolder() + kQuoteClient;
    IIPCInterface* ipc = m_lookups.ipcInterface ? m_lookups.ipcInterface() : nullptr;
    const CString serverName = ipc ? ipc->GetServerName() : CString();
    // This check comes before any process is killed or started, so a missing configuration leaves
    // the running client alone.
    if (!m_lookups.debugConfig || !m_lookups.debugConfig()) {
        LogLine(LOG_ERROR, __LINE__, "CTavlenApp::StartupTavlenApplication", "无法找到调试配置信息实现接口！");
        return -1;
    }
    const CString commandLine = QuoteClientCommandLine(serverName);
    if (killFirst) m_launcher.KillProcessByPath(executable);
    DWORD processId = 0;
    int result = m_launcher.RunProcess(executable, commandLine, nullptr, &processId, FALSE);
    // The started callback is made only on success, with the new process id.
    if (result == 0 && m_lookups.quoteClientStarted) m_lookups.quoteClientStarted(processId);
    return result;
}

int CChildPrograms::StartupSoftwareManager(int mode) {
    // Only mode 1 puts the window on the command line, so only then is it looked up.
    HWND syncWindow = (mode == 1 && m_lookups.syncWindow) ? m_lookups.syncWindow() : nullptr;
    return m_launcher.StartProcess(AppFolder() + kSoftwareManager, SoftwareManagerCommandLine(mode, syncWindow));
}

int CChildPrograms::StartupIMApplication(const CString& text) {
    const CString folder = AppFolder();
    const CString libraryPath = folder + kIMLibrary;
    const CString loader = folder + kIMLoader;
    int result = 0;
    HMODULE library = nullptr;
    // Both files must exist before the library is loaded; either missing gives -1.
    if (!files::IsExistingFile(libraryPath.GetString()) || !files::IsExistingFile(loader.GetString())) {
        result = -1;
    } else if (!(library = LoadLibraryExA(libraryPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))) {
        result = -2;
    } else {
        PZEncryptFunc encrypt =
            reinterpret_cast<PZEncryptFunc>(reinterpret_cast<void*>(GetProcAddress(library, "Encrypt")));
        if (!encrypt) {
            result = -3;
        } else {
            char cipher[kCipherBuffer] = {};
            // The buffer starts zeroed, and any result below 1 becomes the method's result as it
            // stands.
            int length = encrypt(text.GetString(), cipher, kCipherBuffer);
            if (length < 1) {
                result = length;
            } else {
                CString commandLine;
                commandLine.Format(" %s", cipher);
                result = m_launcher.RunProcess(loader, commandLine, nullptr, nullptr, TRUE);
            }
        }
    }
    if (result != 0)
        LogLine(LOG_ERROR, __LINE__, "CTavlenApp::StartupIMApplication", "加载IM系统[%s]出现错误，ErrorCode[%d]",
                loader.GetString(), result);
    // The library is freed here on every path that loaded it, after the loader has been run.
    if (library) FreeLibrary(library);
    return result;
}
