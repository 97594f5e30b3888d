/*
 * Wraps one CMainDlg, made at construction with the index tab as its start tab and the hooks moved
 * into it, and passes each IMainDlg call on to it. Every call checks the dialog pointer first and
 * falls back to a neutral result when it is null: nothing is done, -1 for RunModal and the message
 * calls, the index tab, a null handle, or TRUE for IsClosing. Messages for the window are sent or
 * posted to the handle from GetHwnd, not through the window object. The map of page-loaded flags
 * is kept here, apart from the page's own loaded mark that SetPageLoaded also sets.
 */
#include "MainDlgInterfaceImpl.h"

#include "MainDlg.h"
#include "fw/Thread.h"
#include "shell/MainDlgMessages.h"
#include "shell/common/WindowRaise.h"

// The dialog has no parent window and opens on MAINTAB_INDEX; the hooks are moved into it, so the
// wrapper keeps no copy.
CMainDlgInterfaceImpl::CMainDlgInterfaceImpl(MainDlgHooks hooks)
    : m_dialog(new CMainDlg(nullptr, MAINTAB_INDEX, std::move(hooks))) {}

// The wrapper owns the dialog and deletes it here; copying is deleted in the header, so the dialog
// is freed only once.
CMainDlgInterfaceImpl::~CMainDlgInterfaceImpl() { delete m_dialog; }

// Blocks until the dialog's modal loop ends and returns DoModal's result.
INT_PTR CMainDlgInterfaceImpl::RunModal(CWinThread* app) {
    if (!m_dialog) return -1;
    // The application finds its main window here already while the dialog initialises.
    if (app) app->m_pMainWnd = m_dialog;
    return m_dialog->DoModal();
}

void CMainDlgInterfaceImpl::CreateProcessHolder() {
    if (m_dialog) m_dialog->CreateProcessHolder();
}

void CMainDlgInterfaceImpl::SelectTab(int tab) {
    if (m_dialog) m_dialog->SelectTab(tab, TRUE);
}

void CMainDlgInterfaceImpl::ShowTabPage(int tab) {
    if (m_dialog) m_dialog->ShowTabPage(tab);
}

// Without a dialog the index tab is reported, the same tab the dialog starts on.
int CMainDlgInterfaceImpl::GetCurrentTab() { return m_dialog ? m_dialog->GetCurrentTab() : MAINTAB_INDEX; }

void CMainDlgInterfaceImpl::NotifyWebLogin(int flag) {
    // The middleware's thread calls this too: it reads the handle kept for other threads.
    if (m_dialog) ::SendMessageA(GetHwnd(), flag ? WMU_WEB_LOGIN : WMU_WEB_LOGOUT, 0, 0);
}

void CMainDlgInterfaceImpl::BringToFront() {
    if (m_dialog) BringWindowToFront(GetHwnd());
}

void CMainDlgInterfaceImpl::SetClientWindow(HWND window) {
    if (m_dialog) m_dialog->SetClientWindow(window);
}

void CMainDlgInterfaceImpl::AttachProcessWindow(HWND window) {
    if (m_dialog) m_dialog->AttachProcessWindow(window);
}

// Every message sender in this file reaches the window through this handle.
HWND CMainDlgInterfaceImpl::GetHwnd() { return m_dialog ? m_dialog->GetLastHwnd() : nullptr; }

void CMainDlgInterfaceImpl::ReflashAllPage() {
    if (m_dialog) m_dialog->ReflashAllPage();
}

void CMainDlgInterfaceImpl::UnLoginAllPage() {
    if (m_dialog) m_dialog->UnLoginAllPage();
}

void CMainDlgInterfaceImpl::PostWebUnLogin() {
    // Posted rather than sent, so the caller does not wait for the window to handle it.
    if (m_dialog) ::PostMessageA(GetHwnd(), WMU_WEB_UNLOGIN, 0, 0);
}

void CMainDlgInterfaceImpl::NavigateTab(int tab, CString url) {
    if (m_dialog) m_dialog->NavigateTab(tab, url);
}

void CMainDlgInterfaceImpl::AttachClientWindow() {
    if (m_dialog) m_dialog->AttachClientWindow();
}

void CMainDlgInterfaceImpl::SetLoginState(BOOL logged) {
    if (m_dialog) m_dialog->SetLoginState(logged);
}

void CMainDlgInterfaceImpl::SetLastLoginTime(CString text) {
    if (m_dialog) m_dialog->SetLastLoginTime(text);
}

void CMainDlgInterfaceImpl::SetVersionText(CString text) {
    if (m_dialog) m_dialog->SetVersionText(text);
}

// Any int is accepted as a tab; operator[] adds an entry for a new tab, and a later call replaces
// the flag.
void CMainDlgInterfaceImpl::SetPageLoaded(int tab, char flag) {
    m_pageLoaded[tab] = flag;
    // The page itself counts as loaded whatever the flag.
    if (m_dialog) m_dialog->MarkPageLoaded(tab);
}

// find is used instead of operator[] so that a query never adds an entry; a tab that was never set
// reads as 0.
char CMainDlgInterfaceImpl::IsPageLoaded(int tab) {
    auto it = m_pageLoaded.find(tab);
    return it == m_pageLoaded.end() ? 0 : it->second;
}

// Sends synchronously through the ANSI API and returns the handler's result; -1 stands for a
// missing dialog.
LRESULT CMainDlgInterfaceImpl::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_dialog ? ::SendMessageA(GetHwnd(), msg, wParam, lParam) : -1;
}

LRESULT CMainDlgInterfaceImpl::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_dialog ? ::PostMessageA(GetHwnd(), msg, wParam, lParam) : -1;
}

void CMainDlgInterfaceImpl::ReloadTabPage(int tab) {
    if (m_dialog) m_dialog->ReloadTabPage(tab);
}

BOOL CMainDlgInterfaceImpl::IsClosing() { return m_dialog ? m_dialog->IsClosing() : TRUE; }

void CMainDlgInterfaceImpl::ExitClient() {
    if (m_dialog) m_dialog->ExitClient();
}

void CMainDlgInterfaceImpl::RefreshMycode() {
    if (m_dialog) m_dialog->RefreshMycode();
}

void CMainDlgInterfaceImpl::SetSoftwareUpdateCount(int count) {
    if (m_dialog) m_dialog->SetSoftwareUpdateCount(count);
}

void CMainDlgInterfaceImpl::SetZixunNew(BOOL flag) {
    if (m_dialog) m_dialog->SetZixunNew(flag);
}

// The object is made with new, so the caller owns it and deletes it through IMainDlg.
IMainDlg* CreateMainDlgObject(MainDlgHooks hooks) { return new CMainDlgInterfaceImpl(std::move(hooks)); }
