// CToolsDlg: the software manager's one top-level window. Every command, from our own threads (through
// the core's queue) and from other programs (message 1124), is carried out here on the UI thread;
// it also relays the upgrade count to the main program and closes the main program before it is
// upgraded.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>

#include "fw/Dialog.h"

class CSoftwareEntry;
class CDlgUpgrade;
class CDialogSetting;
class CDHTMLDialogDlg;

class CToolsDlg : public CDialog {
public:
    explicit CToolsDlg(CWnd* parent = nullptr);
    ~CToolsDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR DoModal() override;

    // Carries out one command (codes of WMU_SOFTWARE_MANAGER_CMD); always 0.
    LRESULT OnSoftwareManagerCmd(WPARAM code, LPARAM argument);

    void ShowMainWindow();
    void HideMainWindow();
    void AddTrayIcon();
    void ExitManager();

    bool HasTrayIcon() const { return m_trayIcon != 0; }
    HANDLE ForceUpgradeMutex() const { return m_forceUpgradeMutex; }
    int ForcedProgramId() const { return m_forcedProgramId; }
    bool AskBeforeExit() const { return m_askBeforeExit != 0; }
    CDlgUpgrade* UpgradeDialog() const { return m_upgradeDialog; }
    // Runs the settings dialog (made on first use).
    void OpenSettings();

    // Whether the worker thread is started by OnInitDialog (tests drive the core themselves).
    static void SetStartWorker(bool start);
    // One closing attempt's pause; tests make it short.
    static void SetClosingPause(DWORD ms);
    static DWORD ClosingPause();

private:
    void OnTrayNotify(LPARAM mouseMessage);
    void Maximize();
    void Restore();
    void OnDownloadFinished(int id);
    void OnRunOrUpgrade(int id);
    void OnForceUpgrade(int id);
    // Closes the main program's forced-upgrade hold and tells the user; for a failed forced download.
    void EndForcedUpgrade(CSoftwareEntry* entry);
    // One attempt to make the main program leave: TRUE when its sync window was found.
    bool AskMainProgramToLeave(const char* text);
    void LoadWaitPage();
    // Navigates the catalogue page to its index page.
    void LoadIndexPage();

    HICON m_icon;
    int m_trayIcon = 0;
    int m_maximized = 0;
    RECT m_savedRect = {0, 0, 0, 0};
    NOTIFYICONDATAA m_trayData;
    int m_askBeforeExit = 1;
    HANDLE m_forceUpgradeMutex = nullptr;
    int m_forcedProgramId = -1;
    CDlgUpgrade* m_upgradeDialog = nullptr;
    CDialogSetting* m_settings = nullptr;
    CDHTMLDialogDlg* m_page = nullptr;
    CWnd* m_shownPage = nullptr;
};
