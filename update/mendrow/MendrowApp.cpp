// Mendrow.exe: installs the staged files of an update into their destination, with backups and
// rollback, while the programs it updates are closed.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "MendrowDlg.h"
#include "MendrowOptions.h"
#include "MendrowResources.h"
#include "PatchInstaller.h"
#include "files/path_parts.h"
#include "fw/App.h"
#include "fw/MessageBox.h"
#include "launch/program_arguments.h"
#include "update/InstallJournal.h"

namespace {

// Waits while another program holds either folder mutex; false after 20 tries.
bool WaitForFolderMutexes(const std::string& folder) {
    std::vector<std::string> names = FolderMutexNames(folder);
    for (int attempt = 1; attempt <= 20; ++attempt) {
        bool busy = false;
        for (const std::string& name : names) {
            HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
            if (!mutex || GetLastError() != ERROR_SUCCESS) busy = true;
            if (mutex) CloseHandle(mutex);
        }
        if (!busy) return true;
        if (attempt < 20) Sleep(500);
    }
    return false;
}

}  // namespace

class CMendrowApp : public CWinApp {
public:
    CMendrowApp() : CWinApp("Tavlen - 自动升级"), m_result(0) {}

    BOOL InitInstance() override {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        CWinApp::InitInstance();
        std::string folder = OwnFolder();
        if (!WaitForFolderMutexes(folder)) return FALSE;

        MendrowOptions options = ParseMendrowArguments(launch::ProgramArguments(), folder);
        CPatchInstaller installer(options);
        if (options.wantMutex) {
            HANDLE mutex = CreateMutexA(nullptr, FALSE, kInstallMutexName);
            // Another process holds it already: run on without holding it.
            if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
                CloseHandle(mutex);
                mutex = nullptr;
            }
            installer.m_installMutex = mutex;
        }
        // A folder not named from a root would be taken from whatever folder is current (an empty
        // one is the drive's root). Checked with the separator that a drive's root lost as an option.
        const bool foldersNamed = files::IsAbsoluteFolder(options.source + "\\") &&
                                  files::IsAbsoluteFolder(options.destination + "\\");
        // An installation that a cut left waiting is settled even when its staging is not whole: the
        // update client may have taken the marker away for a download that failed. The installer
        // then undoes it rather than trust what is staged. A journal that cannot be read counts as
        // waiting: the installer reports it and touches nothing.
        const bool whole = GetFileAttributesA(options.completeness.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!foldersNamed || (!whole && !InstallationUnsettled(options.source))) {
            FwMessageBox(nullptr, "升级文件未下载完全，无法进行安装。", m_strAppName, MB_OK);
            m_result = 3;
            return FALSE;
        }
        CMendrowDlg dialog(&installer, options.show);
        m_pMainWnd = &dialog;
        m_result = static_cast<int>(dialog.DoModal());
        m_pMainWnd = nullptr;
        if (installer.m_installMutex) CloseHandle(installer.m_installMutex);
        return FALSE;
    }

    // The window's result is the program's exit code: 1 installed, 2 failed (3: nothing to install).
    int ExitInstance() override {
        CWinApp::ExitInstance();
        return m_result;
    }

private:
    int m_result;
};

CMendrowApp theApp;
