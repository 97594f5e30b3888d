/*
 * Fills in the forced-upgrade progress dialog and drives the settings dialog. SetStartValues fills
 * CDlgUpgrade once; after that, UpdateProgress refreshes it from the entry's download counters,
 * with every size written by FormatSizeText. CDialogSetting builds its page host in OnInitDialog
 * and owns it until it is destroyed. It answers the page's WMU_SOFTWARE_MANAGER_CMD codes by
 * closing, or by sending a folder back through the page script setDirection; that folder comes
 * either from the settings or from a folder picker.
 */
#include "UpgradeDialogs.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>

#include "CataloguePage.h"
#include "CataloguePageHost.h"
#include "FileVersion.h"
#include "ManagerNames.h"
#include "SkinEngine.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"
#include "files/path_parts.h"
#include "fw/Module.h"

namespace {

// Controls of dialog template 4016. The progress bar's range is set to 0..100 so it takes
// entry->percent directly.
const int IDC_UPGRADE_PROGRESS = 1028;
const int IDC_UPGRADE_SPEED = 1029;
const int IDC_UPGRADE_STATUS = 1030;
const int IDC_UPGRADE_AMOUNT = 1031;

CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }

}  // namespace

// Examples: 3145728 gives "3.00M"; exactly 1048576 is not above the limit, so it gives "1024K";
// 2048 gives "2K"; 500, 0 and negative sizes all give "1K".
std::string FormatSizeText(int64_t bytes) {
    char text[64];
    if (bytes > 1048576) snprintf(text, sizeof text, "%.2fM", bytes / 1048576.0);
    else if (bytes <= 1024) snprintf(text, sizeof text, "1K");
    else snprintf(text, sizeof text, "%.0fK", bytes / 1024.0);
    return text;
}

BOOL CDlgUpgrade::OnInitDialog() {
    CDialog::OnInitDialog();
    char about[128] = {};
    // The about item (command 16) is added only when string 101 loads.
    if (LoadStringA(AfxGetResourceHandle(), 101, about, sizeof about) > 0) {
        if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(menu, MF_STRING, 16, about);
        }
    }
    SetWindowText("正在升级下载，请稍候...");
    SkinSE_SubclassWindow(m_hWnd, "popup_nobutton_dlg");
    for (int id : {IDC_UPGRADE_STATUS, IDC_UPGRADE_SPEED, IDC_UPGRADE_AMOUNT})
        SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, id), "static");
    ::SendDlgItemMessageA(m_hWnd, IDC_UPGRADE_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    if (CSoftwareManagerCore* core = Core()) {
        // The version is read from Kitharn.exe in the program folder, and hiddenFlag becomes
        // exactly 0 or 1.
        core->SetVersion(GetFileVersionText(core->ProgramFolder() + "Kitharn.exe").c_str());
        core->hiddenFlag = core->hideFlag ? 1 : 0;
    }
    CenterWindow();
    return TRUE;
}

void CDlgUpgrade::SetStartValues(const char* status, int64_t size) {
    ::SetDlgItemTextA(m_hWnd, IDC_UPGRADE_STATUS, status ? status : "");
    ::SetDlgItemTextA(m_hWnd, IDC_UPGRADE_SPEED, "0K/S");
    ::SetDlgItemTextA(m_hWnd, IDC_UPGRADE_AMOUNT, ("0K/" + FormatSizeText(size)).c_str());
}

void CDlgUpgrade::UpdateProgress(int id) {
    CSoftwareManagerCore* core = Core();
    CSoftwareEntry* entry = core ? core->GetSoftwareList()->FindSoftware(id) : nullptr;
    if (!entry) return;
    char status[512];
    snprintf(status, sizeof status, "正在下载%s", entry->CurrentFile().c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_UPGRADE_STATUS, status);
    ::SendDlgItemMessageA(m_hWnd, IDC_UPGRADE_PROGRESS, PBM_SETPOS, entry->percent, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_UPGRADE_SPEED, (FormatSizeText(entry->speed) + "/S").c_str());
    // presentBytes is added to both sides. For example, 1 MB done of 3 MB needed with 2 MB already
    // present shows "3.00M/5.00M". The cast makes the sums 64-bit.
    const std::string amount = FormatSizeText(static_cast<int64_t>(entry->doneBytes) + entry->presentBytes) + "/" +
                               FormatSizeText(static_cast<int64_t>(entry->neededBytes) + entry->presentBytes);
    ::SetDlgItemTextA(m_hWnd, IDC_UPGRADE_AMOUNT, amount.c_str());
}

// A page given to SetPage takes precedence. Otherwise the dialog's own host is used, which is null
// if its creation failed.
ICataloguePage* CDialogSetting::Page() const {
    if (m_page) return m_page;
    return m_host;
}

CDialogSetting::~CDialogSetting() {
    if (m_host) {
        m_host->DestroyWindow();
        delete m_host;
    }
}

BOOL CDialogSetting::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinSE_SubclassWindow(m_hWnd, "mainDialog");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, 1000), "btn.close");
    // Showing the dialog again replaces the host made by an earlier OnInitDialog.
    if (m_host) {
        m_host->DestroyWindow();
        delete m_host;
    }
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &client);
    client.right -= 4;
    m_host = new CDHTMLDialogDlg(0);
    if (m_host->CreateHost(this, client)) {
        m_host->ShowTemplate("Setting.html");
        m_host->ShowWindow(SW_SHOW);
    } else {
        delete m_host;
        m_host = nullptr;
    }
    return TRUE;
}

BOOL CDialogSetting::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == 1000) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDialogSetting::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only manager commands are handled here. All of them return 0, including unknown codes, which
    // never reach the base class.
    if (message != WMU_SOFTWARE_MANAGER_CMD) return CDialog::WindowProc(message, wParam, lParam);
    CSoftwareManagerCore* core = Core();
    switch (wParam) {
    case SMC_SETTING_GET_DIR:
        if (core) CallPageScript(Page(), "setDirection", {core->Settings().downloadFolder});
        break;
    case SMC_SETTING_OK:
    case SMC_SETTING_CANCEL:
        OnCancel();
        break;
    case SMC_SETTING_BROWSE: {
        BROWSEINFOA browse = {};
        browse.hwndOwner = m_hWnd;
        browse.lpszTitle = "选择路径";
        browse.ulFlags = BIF_NEWDIALOGSTYLE;
        // Cancelling the picker returns null and nothing is sent. The item list is freed whether
        // or not a path could be read from it.
        LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
        if (!chosen) break;
        char path[520] = {};
        if (SHGetPathFromIDListA(chosen, path)) CallPageScript(Page(), "setDirection", {files::WithClosingSeparator(path)});
        CoTaskMemFree(chosen);
        break;
    }
    default:
        break;
    }
    return 0;
}
