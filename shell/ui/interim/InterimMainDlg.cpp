#include "InterimMainDlg.h"

#include "HostBinding.h"
#include "fw/App.h"
#include "fw/MessageBox.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVWinApp.h"
#include "shell/common/WindowRaise.h"

namespace {

// Texts of the start-up results -1 to -4.
const char* const kStartupErrors[] = {
    "",
    "系统内存资源不足，请清理资源后重试。\n点击确定退出程序。",
    "系统内存资源不足，请清理资源后重试。\n点击确定退出程序。",
    "初始化基础设置信息失败，请确认安装包是否完整后重试。\n点击确定退出程序。",
    "连接网络服务器失败，请确认网络连接正常后重试。\n点击确定退出程序。",
};

}  // namespace

BOOL CInterimMainDlg::OnInitDialog() {
    IMIVWinApp* app = static_cast<IMIVWinApp*>(HostGetObject("MIVWinApp", ""));
    // With no application object the result is 0, so start-up counts as successful.
    int result = app ? app->StartupMIVClient() : 0;
    if (result != 0) {
        SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_SHOWWINDOW);
        EndDialog(1);
        // Maps -1 to -4 onto their texts: -3 gives entry 3. Any other non-zero result, such as 5
        // or -7, gives entry 0, the empty text.
        int entry = result < 0 && result >= -4 ? -result : 0;
        FwMessageBox(::GetDesktopWindow(), kStartupErrors[entry], "致命错误", MB_ICONERROR);
        return FALSE;
    }
    // The base initialisation runs only when start-up succeeded.
    CDialog::OnInitDialog();
    if (app) {
        HICON icon = app->GetAppIcon();
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    CString title = "Lumora-Rowan证券";
    if (IMIVGLobalConfig* config = static_cast<IMIVGLobalConfig*>(HostGetObject("MIVGlobalConfig", "")))
        title = config->Replace(title);
    SetWindowText(title);
    return TRUE;
}

INT_PTR CInterimMainDlgObject::RunModal(CWinThread* app) {
    // Set before DoModal so the thread treats this dialog as its main window for the whole modal
    // loop.
    if (app) app->m_pMainWnd = &m_dialog;
    return m_dialog.DoModal();
}

void CInterimMainDlgObject::BringToFront() { BringWindowToFront(m_dialog.GetSafeHwnd()); }

LRESULT CInterimMainDlgObject::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_dialog.GetSafeHwnd() ? ::SendMessageA(m_dialog.GetSafeHwnd(), msg, wParam, lParam) : -1;
}

LRESULT CInterimMainDlgObject::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_dialog.GetSafeHwnd() ? ::PostMessageA(m_dialog.GetSafeHwnd(), msg, wParam, lParam) : -1;
}

void CInterimMainDlgObject::ExitClient() {
    // Posting WM_QUIT only asks the loop to end; after one second the process exits with code 0
    // whether or not it did.
    if (m_dialog.GetSafeHwnd()) ::PostMessageA(m_dialog.GetSafeHwnd(), WM_QUIT, 0, 0);
    Sleep(1000);
    ExitProcess(0);
}
