/*
 * A window created without WS_VISIBLE that receives the sync codes and the registered
 * software-manager and activation messages and turns them into calls on registry objects.
 * WindowProc exchanges a sync code's ticket for its queued item through CSyncQueue::Take and
 * passes it to OnSyncItem, which looks up the target object by name each time and skips the case
 * when it is missing. The splash window is asked for only when a forced upgrade arrives. Create
 * relies on the class the constructor registers.
 */
#include "SyncWnd.h"

#include "HostBinding.h"
#include "LogClient.h"
#include "fw/MessageBox.h"
#include "fw/Module.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include "shell/SyncMessages.h"
#include "shell/common/WindowRaise.h"

namespace {

template <class Interface>
Interface* Lookup(const char* name) {
    // Resolved at the moment of use, so an object that is not registered yet, or any more, gives
    // NULL.
    return static_cast<Interface*>(HostGetObject(name, ""));
}

}  // namespace

CMIVSyncWnd::CMIVSyncWnd(CSyncQueue& queue, std::function<HWND()> splashWindow)
    : m_queue(queue), m_splashWindow(splashWindow) {
    WNDCLASSA existing = {};
    // Registers the class only when this instance has none of that name, so a second window object
    // reuses it.
    if (!GetClassInfoA(AfxGetInstanceHandle(), MIV_SYNC_WINDOW_NAME, &existing)) {
        WNDCLASSA windowClass = {};
        windowClass.style = CS_SAVEBITS;
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = AfxGetInstanceHandle();
        windowClass.lpszClassName = MIV_SYNC_WINDOW_NAME;
        AfxRegisterClass(&windowClass);  // a failure shows in Create
    }
}

BOOL CMIVSyncWnd::Create() {
    // A second Create on an object that already has a window fails.
    if (m_hWnd) return FALSE;
    return CreateEx(0, MIV_SYNC_WINDOW_NAME, MIV_SYNC_WINDOW_NAME, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
}

LRESULT CMIVSyncWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The non-zero tests keep a 0 from either getter from matching message 0.
    const UINT softwareManager = SoftwareManagerMessage();
    const UINT activate = ActivateInstanceMessage();
    if (softwareManager && message == softwareManager) return OnSoftwareManagerNotify(wParam, lParam);
    if (activate && message == activate) return OnActivateInstance(wParam, lParam);
    if (CSyncQueue::IsSyncCode(message)) {
        // lParam is the ticket of an item put by the process itself; anything else is ignored.
        SyncItem item;
        // An unknown ticket, or one put for another code, returns 1 without reaching the default
        // handling.
        if (!m_queue.Take(message, lParam, &item)) return 1;
        return OnSyncItem(item);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMIVSyncWnd::OnSyncItem(const SyncItem& item) {
    switch (item.message) {
    case WMU_SYNC_PUSHMSG:
        if (IAutoPush* push = Lookup<IAutoPush>("IAUTOPUSH")) push->UI_ProcessPushmsg();
        break;
    case WMU_SYNC_PUSHMSG_DETAIL:
        if (IAutoPush* push = Lookup<IAutoPush>("IAUTOPUSH")) push->UI_ShowPushmsgDetail();
        break;
    case WMU_SYNC_SELECT_TAB:
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) {
            main->SelectTab(static_cast<int>(item.wParam));
            BringWindowToFront(main->GetHwnd());
        }
        break;
    case WMU_SYNC_POPUP_PAGE:
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj"))
            ::PostMessageA(main->GetHwnd(), WMU_MAINDLG_CMD, MDC_POPUP_PAGE, item.text.IsEmpty() ? 1 : 0);
        break;
    case WMU_SYNC_PROCESS_PENDING_LOGIN:
        if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface")) login->ProcessPending();
        break;
    case WMU_SYNC_LOGIN_STATE:
        // The ticket's wParam is the login interface's own (only it posts this code in-process).
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) {
            // Any non-zero wParam counts as logged in.
            main->SetLoginState(item.wParam ? TRUE : FALSE);
            main->SetLastLoginTime(item.text);
        }
        break;
    case WMU_SYNC_REFRESH_MYCODE:
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->RefreshMycode();
        break;
    case WMU_SYNC_ZIXUN_NEW:
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->SetZixunNew(static_cast<BOOL>(item.lParam));
        break;
    case WMU_SYNC_FORCE_UPGRADE:
        return OnForceUpgrade();
    default:  // 4003, 4007 and the numbers without a use
        break;
    }
    return 1;
}

LRESULT CMIVSyncWnd::OnForceUpgrade() {
    HWND splash = m_splashWindow ? m_splashWindow() : nullptr;
    // Nothing without a live splash window, and nothing once the question has been asked during
    // this object's life.
    if (!splash || !::IsWindow(splash) || m_upgradeAsked) return 1;
    m_upgradeAsked = TRUE;   // before the box: its own loop may deliver the second code
    CString text = "系统检测到您必须升级后才能正常使用Lumora，请点击确定开始升级？";
    CString caption;
    // Without the config object the caption stays empty and the text is shown unchanged.
    if (IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig")) {
        caption = config->GetTitle();
        text = config->Replace(text);
    }
    // The client exits whichever button is pressed; OK only starts the software manager with
    // argument 3 first.
    if (FwMessageBox(splash, text, caption, MB_OKCANCEL) == IDOK) {
        if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->StartupSoftwareManager(3);
    }
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->ExitClient();
    return 1;
}

LRESULT CMIVSyncWnd::OnSoftwareManagerNotify(WPARAM wParam, LPARAM lParam) {
    // Other wParam values are ignored; every notification returns 0.
    if (wParam == SMM_EXIT_FOR_UPGRADE) {
        LogLine(LOG_INFO, __LINE__, "CMIVSyncWnd::OnSoftwareManagerNotify",
                "收到退出Lumora客户端的通知 wParam[0x%08x] lParam[0x%08x]", static_cast<unsigned>(wParam),
                static_cast<unsigned>(lParam));
        if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->CloseMainWindow();
    } else if (wParam == SMM_UPGRADE_COUNT) {
        LogLine(LOG_INFO, __LINE__, "CMIVSyncWnd::OnSoftwareManagerNotify", "软件管家通知可升级软件个数[%d]",
                static_cast<int>(lParam));
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->SetSoftwareUpdateCount(static_cast<int>(lParam));
    }
    return 0;
}

LRESULT CMIVSyncWnd::OnActivateInstance(WPARAM wParam, LPARAM) {
    // Only wParam 1 activates the main window; any other value is ignored.
    if (wParam == 1) {
        if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->ActivateMainWindow();
    }
    return 0;
}
