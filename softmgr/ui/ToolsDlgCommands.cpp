// The command dispatch of the main dialog: codes 1 to 23 of WMU_SOFTWARE_MANAGER_CMD.
#include "ToolsDlg.h"

#include <cstdio>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PushPopups.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"
#include "UpgradeDialogs.h"
#include "fw/MessageBox.h"

namespace {

// Id of the 500 ms timer that SMC_SHOW_PAGE starts after loading the index page while the
// catalogue page is not ready.
const UINT_PTR kShowListTimer = 4;
// How many times the main program (id 0) is asked to leave. Each request that finds its window
// sleeps ClosingPause, so the UI thread can block for up to five pauses.
const int kClosingAttempts = 5;

// Formats into a 1024-byte buffer, so snprintf cuts longer text. b defaults to an empty string, so
// one-argument formats such as "[%s]..." still get a valid, ignored second argument.
std::string Printed(const char* format, const char* a, const char* b = "") {
    char text[1024];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// The sync window is looked up by class and title, both MIV_SYNC_WINDOW. The exit request is
// posted rather than sent, and the sleep gives the main program time to quit before the caller
// checks its process again. When no window is found, nothing is logged and nothing waits.
bool CToolsDlg::AskMainProgramToLeave(const char* text) {
    HWND sync = ::FindWindowA(MIV_SYNC_WINDOW, MIV_SYNC_WINDOW);
    if (!sync) return false;
    ManagerLog(MLOG_INFO, "%s", text);
    ::PostMessageA(sync, WMU_SOFTWARE_MANAGER_MSG, SMM_EXIT_FOR_UPGRADE, 0);
    Sleep(ClosingPause());
    return true;
}

// The entry and the page state are read once, before the switch. entry is null for an id that is
// not in the catalogue, so every case that uses it checks it first. A missing core or catalogue
// drops every command.
LRESULT CToolsDlg::OnSoftwareManagerCmd(WPARAM code, LPARAM argument) {
    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
    CSoftwareListManager* catalogue = core ? core->GetSoftwareList() : nullptr;
    if (!core || !catalogue) return 0;
    // For SMC_SHOW_MAIN_WINDOW and SMC_EXIT the argument is a flag, not a program id, so the entry
    // looked up from it goes unused.
    const int id = static_cast<int>(argument);
    CSoftwareEntry* entry = catalogue->FindSoftware(id);
    const bool pageReady = catalogue->IsPageReady();
    switch (code) {
    case SMC_SHOW_PAGE:
        if (pageReady) {
            if (!catalogue->IsListed()) catalogue->ShowList();
        } else {
            LoadIndexPage();
            ManagerLog(MLOG_INFO, "启动检测界面显示状态时钟.");
            SetTimer(kShowListTimer, 500);
        }
        break;
    case SMC_SOFTWARE_CHANGED:
        if (pageReady) catalogue->ShowDetail(id);
        // Only the program being force-upgraded ends the forced upgrade.
        if (entry && m_forceUpgradeMutex && id == m_forcedProgramId) EndForcedUpgrade(entry);
        break;
    case SMC_SHOW_PROGRESS:
        if (pageReady) catalogue->ShowProgress(id);
        break;
    case SMC_PROGRESS:
        if (pageReady) catalogue->ShowDownloading(id);
        if (m_upgradeDialog) m_upgradeDialog->UpdateProgress(id);
        break;
    case SMC_DOWNLOAD_FINISHED:
        if (entry) OnDownloadFinished(id);
        break;
    case SMC_SHOW_MAIN_WINDOW:
        // The tray icon is added on the first show or hide request, so even a manager that starts
        // hidden gets one.
        if (!m_trayIcon) AddTrayIcon();
        if (argument) ShowMainWindow();
        else HideMainWindow();
        break;
    case SMC_RUN_OR_UPGRADE:
        if (entry) OnRunOrUpgrade(id);
        break;
    case SMC_UPDATE_RESOURCES:
        ManagerLog(MLOG_INFO, "开始资源更新操作.");
        catalogue->Operate(id, 1, 2);
        break;
    case SMC_EXIT:
        // Argument 1 exits without asking. Any other value, 0 included, keeps the question.
        m_askBeforeExit = argument != 1;
        ExitManager();
        break;
    case SMC_CHECK_RESOURCES:
        core->CheckResources(id);
        break;
    case SMC_OPEN_SOFTWARE:
        // The state is recomputed instead of read from entry->state. The program runs only when
        // that state is above STATE_NOT_INSTALLED.
        if (entry && entry->ComputeState() > STATE_NOT_INSTALLED) entry->Run();
        break;
    case SMC_NEXT_PUSH_MSG:
        CAutoPushMsgMgr::GetInstance().ShowNext();
        break;
    case SMC_DISASTER_SWITCH:
        core->DisasterSwitch(id);
        break;
    case SMC_NEW_VERSION:
        if (entry && pageReady) {
            catalogue->UpdateListItem(id);
            const auto info = entry->Info();
            // Bytes become megabytes, so 5242880 prints as 5.00M. A program that is not installed
            // gets an install popup (kind 4); any other gets an upgrade popup (kind 5).
            const double megabytes = info->size / 1024.0 / 1024.0;
            char text[1024];
            if (entry->state == STATE_NOT_INSTALLED) {
                snprintf(text, sizeof text, "【%s】%s发布了,大小为%.2fM", info->name.c_str(), info->version.c_str(), megabytes);
                catalogue->AddPopup(id, "安装提示", text, 4, core->Settings().upgradeStayTime);
            } else {
                snprintf(text, sizeof text, "【%s】有新版本(%s)发布了,大小为%.2fM", info->name.c_str(), info->version.c_str(),
                         megabytes);
                catalogue->AddPopup(id, "升级提示", text, 5, core->Settings().upgradeStayTime);
            }
        }
        break;
    case SMC_DISABLE_BUTTONS:
        catalogue->DisableButtons(id);
        break;
    case SMC_UPDATE_LIST_ITEM:
        if (entry && pageReady) catalogue->UpdateListItem(id);
        break;
    case SMC_FORCE_UPGRADE:
        if (entry) OnForceUpgrade(id);
        break;
    case SMC_FORCE_UPGRADE_REQUEST:
        ManagerLog(MLOG_INFO, "收到软件强制升级通知.");
        // pendingProgramId stays set until OnForceUpgrade resets it to -1. While it is 0,
        // OnDownloadFinished asks the user instead of closing a running main program.
        core->pendingProgramId = id;
        core->RequestSoftware(id);
        break;
    default:
        break;
    }
    return 0;
}

// There are three paths. A task of kind 2 installs at once without closing anything. A newer main
// program that is running while its request is pending only raises a popup. Otherwise the program
// is closed and then installed with flag 1.
void CToolsDlg::OnDownloadFinished(int id) {
    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
    CSoftwareListManager* catalogue = core->GetSoftwareList();
    CSoftwareEntry* entry = catalogue->FindSoftware(id);
    const bool pageReady = catalogue->IsPageReady();
    if (entry->taskKind == 2) {
        entry->Install(entry->state, 0);
        return;
    }
    if (id == 0 && core->pendingProgramId == 0 && entry->state == STATE_NEWER_PUBLISHED && entry->FindRunningProcess()) {
        catalogue->AddPopup(0, "提示升级", Printed("[%s]升级包下载完成，是否立即升级?", entry->Info()->name.c_str()), 1,
                            core->Settings().hallUpgradeStayTime);
        if (pageReady) catalogue->ShowDetail(id);
        return;
    }
    if (pageReady) catalogue->ShowProgress(id);
    bool giveUp = false;
    int attempts = 0;
    // For id 0 the main program is asked up to five times, and the fifth request sets giveUp, so
    // Install is skipped even if the program left on that last request. Other programs loop on a
    // retry/cancel box until their process is gone or the user cancels.
    while (!giveUp && entry->FindRunningProcess()) {
        if (id == 0) {
            entry->hallAskedToExit = 1;
            AskMainProgramToLeave("大厅正在更新，正在退出.");
            if (++attempts >= kClosingAttempts) giveUp = true;
        } else {
            int answer = FwMessageBox(m_hWnd, Printed("检测[%s]正在运行，请手工关闭进行升级!", entry->Info()->name.c_str()).c_str(),
                                      "升级提示", MB_RETRYCANCEL | MB_ICONINFORMATION);
            if (answer == IDCANCEL) giveUp = true;
        }
    }
    if (!giveUp) entry->Install(entry->state, 1);
    if (pageReady) catalogue->ShowDetail(id);
}

// A current program is simply run. At task step 3 the main program is first asked to leave up to
// five times, and the install happens only once no process is found; otherwise nothing happens.
// Any other state shows the window and focuses the entry.
void CToolsDlg::OnRunOrUpgrade(int id) {
    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
    CSoftwareListManager* catalogue = core->GetSoftwareList();
    CSoftwareEntry* entry = catalogue->FindSoftware(id);
    if (entry->state == STATE_CURRENT) {
        entry->Run();
        return;
    }
    if (entry->taskStep == 3) {
        if (id == 0) {
            for (int attempt = 0; attempt < kClosingAttempts && entry->FindRunningProcess(); ++attempt) {
                if (AskMainProgramToLeave("大厅正在运行，正在退出.")) entry->hallAskedToExit = 1;
            }
        }
        if (!entry->FindRunningProcess()) entry->Install(entry->state, 1);
        return;
    }
    ShowMainWindow();
    if (catalogue->IsPageReady()) catalogue->FocusSoft(id);
}

void CToolsDlg::OnForceUpgrade(int id) {
    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
    CSoftwareEntry* entry = core->GetSoftwareList()->FindSoftware(id);
    core->pendingProgramId = -1;
    ManagerLog(MLOG_INFO, "大厅正在强制升级，创建互斥量防止大厅启动.");
    // The mutex is created only once. If a mutex of that name already exists, this handle is
    // closed and m_forceUpgradeMutex stays null, so SMC_SOFTWARE_CHANGED never calls
    // EndForcedUpgrade for this upgrade.
    if (!m_forceUpgradeMutex) {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, KITHARN_FORCE_UPGRADE_MUTEX);
        if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(mutex);
            mutex = nullptr;
        }
        m_forceUpgradeMutex = mutex;
    }
    m_forcedProgramId = id;
    entry->hallAskedToExit = 1;
    if (!m_upgradeDialog) {
        // Created modeless once and kept for later forced upgrades. If Create fails the pointer
        // stays null, and the upgrade goes on without a progress dialog.
        m_upgradeDialog = new CDlgUpgrade();
        if (!m_upgradeDialog->Create(4016, nullptr)) {
            delete m_upgradeDialog;
            m_upgradeDialog = nullptr;
        }
    }
    if (m_upgradeDialog) {
        m_upgradeDialog->SetStartValues("正在连接文件服务器...", entry->Info()->size);
        m_upgradeDialog->ShowWindow(SW_SHOW);
    }
    // The manager's window moves to the bottom-right corner of the work area with zero size, so
    // only the progress dialog can be seen.
    RECT work = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ::MoveWindow(m_hWnd, work.right, work.bottom, 0, 0, FALSE);
    if (m_upgradeDialog) ::BringWindowToTop(m_upgradeDialog->m_hWnd);
    entry->taskKind = 1;
    entry->SetCallBack(new CEntryCallBack(entry, true));
    entry->taskStep = 1;
    // A step that cannot start ends the forced upgrade at once, releasing the main program.
    if (entry->StartTask() < 0) EndForcedUpgrade(entry);
}

// Clears the hold even when there is no core, so the main program can start again. The popup uses
// kind 8 and a stay time of 65535.
void CToolsDlg::EndForcedUpgrade(CSoftwareEntry* entry) {
    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
    if (m_forceUpgradeMutex) CloseHandle(m_forceUpgradeMutex);
    m_forceUpgradeMutex = nullptr;
    m_forcedProgramId = -1;
    if (!core) return;
    core->GetSoftwareList()->AddPopup(
        entry->id, "强制升级错误",
        Printed("下载【%s】升级包错误,请尝试网站下载\n%s", entry->Info()->name.c_str(), core->Settings().errorUrl.c_str()), 8, 65535);
}
