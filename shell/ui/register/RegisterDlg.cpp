/*
 * Shows a registration or forgotten-password web page in a modal dialog; the mode set before
 * DoModal picks both the page key and the title. The page's script calls the browser's two bridge
 * methods, and each one ends by posting WMU_REGISTER_DONE to the dialog, whose WindowProc then
 * closes it with IDYES. The browser object deletes itself when its window goes, so the dialog only
 * forgets its pointer in OnDestroy.
 */
#include "RegisterDlg.h"

#include "HostBinding.h"
#include "RegisterResources.h"
#include "SkinEngine.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"

namespace {

template <class T>
T* Lookup(const char* name) {
    // Casts whatever the host returns for the name to T; nothing checks its type.
    return static_cast<T*>(HostGetObject(name, ""));
}

}  // namespace

CRegisterDHTMLDialog::CRegisterDHTMLDialog() {
    ModifyControlFlags(WCF_EXTERNAL_DISPATCH, 0);
    // The page passes the account first and the password second, and the login is made before the
    // dialog is told to close.
    AddBridgeMethod({"callDating_RegisterSuccess", {FW_ARG_TEXT, FW_ARG_TEXT}, false, [this](const FwDispatchArgs& a) {
                         RegisterSuccess(a.Text(0), a.Text(1));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_RegisterLogin", {}, false, [this](const FwDispatchArgs&) {
                         RegisterLogin();
                         return CString();
                     }});
}

HRESULT CRegisterDHTMLDialog::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = 20;
    info->dwFlags = 0x40005;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

void CRegisterDHTMLDialog::PostDone() {
    // Posted rather than sent, so the dialog ends only after the page's call has returned to the
    // script; with no parent window, nothing closes.
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageA(parent, WMU_REGISTER_DONE, 0, 0);
}

void CRegisterDHTMLDialog::RegisterSuccess(const char* account, const char* password) {
    if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface"))
        login->OnLoginEx(1, account, CString(), password, CString());
    PostDone();
}

void CRegisterDHTMLDialog::RegisterLogin() {
    PostDone();
    // The done message is only queued at this point, so the IPC request is sent before the dialog
    // handles it.
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_1014();
}

void CRegisterDHTMLDialog::OnDestroy() {
    Stop();
    CWebControl::OnDestroy();
}

CRegisterDlg::CRegisterDlg(IMainDlg* mainDlg, CWnd* parent)
    : CDialog(IDD_REGISTER, parent), m_browser(nullptr), m_mainDlg(mainDlg), m_mode(0) {}

BOOL CRegisterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    SkinSE_SubclassWindow(m_hWnd, "popup_dlg");
    if (m_browser) return FALSE;
    RECT client;
    GetClientRect(&client);
    CRegisterDHTMLDialog* browser = new CRegisterDHTMLDialog;
    // A browser whose window cannot be made is deleted by its own PostNcDestroy.
    if (!browser->CreateBrowser(WS_CHILD, client, this, 2001)) return FALSE;
    m_browser = browser;
    if (IDlgMgrInterface* pages = Lookup<IDlgMgrInterface>("IDlgMgrInterface")) {
        // Mode 1 opens the register page and mode 2 the findpassword page; any other mode loads no
        // page, and the browser stays hidden.
        const char* key = m_mode == 1 ? "register" : m_mode == 2 ? "findpassword" : nullptr;
        WebPageConfig* config = key ? pages->GetWebPageConfig(key) : nullptr;
        if (config) {
            m_browser->Navigate2(config->pageurl);
            m_browser->ShowWindow(SW_SHOW);
        }
    }
    CString title;
    IMIVGLobalConfig* global = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    if (m_mode == 1 && global) title = global->Replace("Lumora-用户注册");
    if (m_mode == 2 && global) title = global->Replace("Lumora-忘记密码");
    // For example, mode 1 without the global config keeps the template's title, while mode 0
    // always clears the title to empty.
    if (global || (m_mode != 1 && m_mode != 2)) SetWindowText(title);
    return FALSE;
}

LRESULT CRegisterDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WMU_REGISTER_DONE) EndDialog(IDYES);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CRegisterDlg::OnCancel() {
    ShowWindow(SW_HIDE);
    CDialog::OnCancel();
}

void CRegisterDlg::OnLButtonDown(UINT flags, CPoint point) {
    // Any free spot of the dialog drags it.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialog::OnLButtonDown(flags, point);
}

void CRegisterDlg::OnDestroy() {
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) {
        HWND window = main->GetHwnd();
        if (window && ::IsWindow(window))
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    m_browser = nullptr;   // its window goes with the dialog and takes the object along
    CDialog::OnDestroy();
}

void RunRegisterWindow(CWnd* mainWindow, int mode) {
    ::Sleep(200);
    CRegisterDlg* dialog = new CRegisterDlg(Lookup<IMainDlg>("MainDlgObj"), mainWindow);
    dialog->SetMode(mode);
    dialog->DoModal();
    // The window is gone once DoModal returns, and OnDestroy has already dropped the browser
    // pointer, so only the dialog object is left to delete.
    delete dialog;
}
