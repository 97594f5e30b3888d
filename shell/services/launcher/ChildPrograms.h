// The shell's three child programs: the quote and trade client, the software manager and the
// instant-messaging loader. Builds their command lines and starts them through the launcher
// (the IMIVWinApp operations StartupTavlenApplication, StartupSoftwareManager, StartupIMApplication).
#pragma once

#include <windows.h>

#include <functional>

#include "fw/String.h"

class CProcessPluginManager;
class IIPCInterface;

// What the start operations look up at each call; an empty entry counts as a missing object.
struct ChildProgramLookups {
    std::function<CString()> appFolder;             // the program folder, with its trailing backslash
    std::function<IIPCInterface*()> ipcInterface;   // the IPC adapter, NULL when absent
    std::function<void*()> debugConfig;             // "MIVDebugConfig", NULL when absent
    std::function<HWND()> syncWindow;               // the sync window, NULL when absent
    // Told the id of each quote client started (the IPC link accepts only that process's peer).
    std::function<void(DWORD processId)> quoteClientStarted;
};

class CChildPrograms {
public:
    CChildPrograms(CProcessPluginManager& launcher, ChildProgramLookups lookups);

    // The quote and trade client "SoftwareCenter\kvrn\Tavlen.exe", tracked, left running when
    // the shell ends. killFirst ends its running copies first. -1 without the debug
    // configuration; otherwise the launcher's result.
    int StartupTavlenApplication(BOOL killFirst);
    // The software manager "Software\Kitharn.exe", untracked; mode 0 plain, 1 hidden and reporting
    // to the sync window, 2 told to exit, 3 forced upgrade of the shell. The launcher's result.
    int StartupSoftwareManager(int mode);
    // The instant-messaging loader "SoftwareCenter\im\PZLoader.exe" with the text enciphered by
    // PZEncrypt.dll, tracked and ended with the shell. 0 started; -1 a file missing; -2 the
    // library does not load; -3 no "Encrypt" in it; the library's negative result; the
    // launcher's result when the loader does not start.
    int StartupIMApplication(const CString& text);

private:
    CString AppFolder() const;

    CProcessPluginManager& m_launcher;
    ChildProgramLookups m_lookups;
};

// The arguments of the quote and trade client for that IPC server name.
CString QuoteClientCommandLine(const CString& serverName);
// The arguments of the software manager for a mode; syncWindow is passed only while it is a window.
CString SoftwareManagerCommandLine(int mode, HWND syncWindow);
// The sync window ("MIVSyncWindow") of this process; NULL when it has none.
HWND FindOwnSyncWindow();
