/*
 * Runs the program's life as one application object. InitInstance checks the instance guards, sets
 * up OLE and GDI+, loads the global configuration and runs the main window modally. From inside
 * that run, StartupMIVClient brings up the splash, the sync window and the IPC, login and tool
 * parts. Other modules reach these parts by name through GetObject, under m_partsLock.
 * ExitInstance first closes the callback gate, then releases everything in a fixed order.
 */
#include "TavlenApp.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <ole2.h>

#include "CallbackGate.h"
#include "CrashDump.h"
#include "HostBinding.h"
#include "LogClient.h"
#include "ObjectManager.h"
#include "PluginManager.h"
#include "SkinEngine.h"
#include "SyncWnd.h"
#include "fw/Dialog.h"
#include "fw/GlobalData.h"
#include "fw/MessageBox.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include "shell/SyncMessages.h"
#include "shell/common/AppFolders.h"
#include "shell/common/WindowRaise.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points to that object,
// so destroying an older object never clears a newer one.
CTavlenApp* g_instance = nullptr;

// How long shut-down waits for middleware and IPC callbacks that are still running.
const DWORD kCallbackDrainMs = 5000;

const char kInitFailedText[] = "读取系统全局设置配置信息失败，请确认是否正确安装。";
const char kInitFailedCaption[] = "出错了";

DWORD ProcessId() { return GetCurrentProcessId(); }

template <class T>
void DeleteGuarded(T*& object) {
    try {
        delete object;
    } catch (...) {
    }
    object = nullptr;
}

}  // namespace

CTavlenApp::CTavlenApp(CObjectManager& registry, CModulePluginMgr& plugins, ShellParts parts)
    : m_registry(registry), m_plugins(plugins), m_parts(parts) {
    g_instance = this;
}

CTavlenApp::~CTavlenApp() {
    if (g_instance == this) g_instance = nullptr;
}

CTavlenApp* CTavlenApp::Instance() { return g_instance; }

BOOL CTavlenApp::InitInstance() {
    static const char kLabel[] = "CTavlenApp::InitInstance";
    // Installed first, so a crash anywhere in start-up still leaves a dump.
    SetUnhandledExceptionFilter(CrashDumpFilter);

    const char* hit = nullptr;
    // The first hit wins and the later mutexes are not probed. On a hit, the running shell is
    // woken and this process leaves.
    if (CheckMIVIsRunning())
        hit = "Check MIV Application is existed! ProcessID[%d]. Exit application.";
    else if (CheckForceUpdateIsRunning())
        hit = "Check ForceUpdate Application is existed! ProcessID[%d]. Exit application.";
    else if (CheckMendrowIsRunning())
        hit = "Check Mendrow Application is existed! ProcessID[%d]. Exit application.";
    if (hit) {
        LogLine(LOG_INFO, __LINE__, kLabel, hit, static_cast<int>(ProcessId()));
        NotifyRunningInstance();
        LogLine(LOG_INFO, __LINE__, kLabel, "MIV Client Existed. ProcessID[%d] exited.", static_cast<int>(ProcessId()));
        return FALSE;
    }

    LogLine(LOG_INFO, __LINE__, kLabel, "MIV Application started. ProcessID[%d]", static_cast<int>(ProcessId()));
    KillQuoteClient();
    LogLine(LOG_INFO, __LINE__, kLabel, "Finish kill running application.[%d]", static_cast<int>(ProcessId()));

    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    // m_oleInitialized is set only after success, so ExitInstance uninitializes OLE only when it
    // was initialized.
    if (FAILED(OleInitialize(nullptr))) return FALSE;
    m_oleInitialized = TRUE;
    AfxEnableControlContainer();
    SetRegistryKey("QVTavlen");
    Gdiplus::GdiplusStartupInput gdiplusInput;  // version 1, nothing suppressed
    // A zero token marks a failed start-up, so ExitInstance skips GdiplusShutdown.
    if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok) m_gdiplusToken = 0;

    try {
        if (m_parts.createGlobalConfig) {
            IMIVGlobalConfigObject* config = m_parts.createGlobalConfig();
            {
                std::lock_guard<std::mutex> hold(m_partsLock);
                // Stored before Load, so ExitInstance deletes the configuration even when Load
                // fails.
                m_globalConfig = config;
            }
            if (!config || !config->Load()) {
                LogLine(LOG_INFO, __LINE__, kLabel, "读取系统全局设置配置信息失败。");
                FwMessageBox(nullptr, kInitFailedText, kInitFailedCaption, MB_ICONERROR);
                return FALSE;
            }
        }
        IMainDlg* main = static_cast<IMainDlg*>(HostGetObject("MainDlgObj", ""));
        if (!main) {
            LogLine(LOG_INFO, __LINE__, kLabel, "获取程序运行主窗口失败，请检测MainDlg.dll是否存在。");
            FwMessageBox(nullptr, kInitFailedText, kInitFailedCaption, MB_ICONERROR);
            return FALSE;
        }
        // Blocks until the main window ends; start-up of the client proper happens inside this
        // call.
        main->RunModal(this);
    } catch (...) {
        // Releases the mutex handles at once, before the framework's shut-down.
        m_guard.CloseAll();
        LogLine(LOG_ERROR, __LINE__, kLabel, "Lumora客户端运行过程中出现未知异常错误！LastErrorCode[%d]",
                static_cast<int>(GetLastError()));
    }
    // FALSE on every path, including after a normal end of the modal run.
    return FALSE;
}

BOOL CTavlenApp::LoadWindowPlacement(RECT& normal, int& flags, int& showCommand) {
    BOOL loaded = CWinApp::LoadWindowPlacement(normal, flags, showCommand);
    // Example: a stored rectangle 80 wide and 600 high fails the width test, so it becomes empty
    // and is shown maximised; a 101 by 101 rectangle is kept.
    if (normal.right - normal.left <= 100 || normal.bottom - normal.top <= 100) {
        SetRectEmpty(&normal);
        showCommand = SW_MAXIMIZE;
    }
    m_nCmdShow = showCommand;
    return loaded;
}

int CTavlenApp::ExitInstance() {
    // Callbacks of the middleware and IPC libraries run on their own threads and use the login
    // and tool objects: let no new one in and wait for those running before anything goes.
    BOOL callbacksStopped = ShellCallbackGate().Close(kCallbackDrainMs);
    // When the drain times out, the login, tool and IPC objects are left undeleted, because
    // callbacks may still use them.
    if (!callbacksStopped)
        LogLine(LOG_ERROR, __LINE__, "CTavlenApp::ExitInstance", "callbacks still running at shut-down; their objects are kept");

    if (m_parts.shutdownLauncher) m_parts.shutdownLauncher();
    m_plugins.FreePlugin();
    m_registry.ReleaseAll();
    if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
    m_guard.CloseAll();
    IIPCAdapterObject* ipc = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_partsLock);
        // Read under the lock, but StopIPCService is called outside it.
        ipc = m_ipc;
    }
    if (ipc) ipc->StopIPCService();
    // Deletion comes after the IPC service has stopped and before the sync window goes.
    DeleteOwnedParts(callbacksStopped);
    DestroySyncWindow();
    // Last, because the parts released above may still use OLE.
    if (m_oleInitialized) OleUninitialize();
    m_oleInitialized = FALSE;
    return CWinApp::ExitInstance();
}

void CTavlenApp::DeleteOwnedParts(BOOL callbacksStopped) {
    IMIVLoginInterface* login = nullptr;
    IMIVToolObject* tool = nullptr;
    IIPCAdapterObject* ipc = nullptr;
    IMIVGlobalConfigObject* config = nullptr;
    {
        // The pointers are taken and nulled under the lock, so GetObject on another thread returns
        // NULL rather than a freed object. The deletes run after the lock is released. The
        // configuration is deleted in every case; the main dialog is never deleted here.
        std::lock_guard<std::mutex> hold(m_partsLock);
        if (callbacksStopped) {
            login = m_login;
            tool = m_tool;
            ipc = m_ipc;
            m_login = nullptr;
            m_tool = nullptr;
            m_ipc = nullptr;
        }
        config = m_globalConfig;
        m_globalConfig = nullptr;
    }
    DeleteGuarded(login);
    DeleteGuarded(tool);
    DeleteGuarded(ipc);
    DeleteGuarded(config);
}

void CTavlenApp::DestroySyncWindow() {
    CMIVSyncWnd* window = nullptr;
    {
        // Detached under the lock, so SendSyncMessage and PostSyncMessage return -1 from then on.
        // The window itself is destroyed outside the lock.
        std::lock_guard<std::mutex> hold(m_syncLock);
        window = m_syncWnd;
        m_syncWnd = nullptr;
    }
    if (window) {
        window->DestroyWindow();
        delete window;
    }
    // Drops any queued parameters whose tickets the window never took.
    m_syncQueue.Clear();
}

void CTavlenApp::KillQuoteClient() {
    if (m_parts.killProcessByPath) m_parts.killProcessByPath(GetAppFolder() + "SoftwareCenter\\kvrn\\Tavlen.exe");
}

int CTavlenApp::FailStartup(int code) {
    // The thread error happens before any splash exists. For every other error, the splash window
    // is sent WM_DESTROY so it does not stay on screen.
    if (code == STARTUP_ERR_THREAD) return code;
    HWND splash = GetSplashWindow();
    if (splash) ::SendMessageA(splash, WM_DESTROY, 0, 0);
    return code;
}

int CTavlenApp::StartupMIVClient() {
    static const char kLabel[] = "CTavlenApp::StartupMIVClient";
    // m_started is set only after every step succeeds, so a call after a failure runs all the
    // steps again.
    if (m_started) return 0;

    if (m_parts.createSplashThread) {
        CWinThread* splash = m_parts.createSplashThread();
        if (!splash) return FailStartup(STARTUP_ERR_THREAD);
        // Stored before ResumeThread, so the splash thread sees itself through GetSplashWindow
        // from its first moment.
        m_splash = splash;
        splash->SetThreadPriority(THREAD_PRIORITY_NORMAL);
        splash->ResumeThread();
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "Lumora客户端正式启动... ...");

    CMIVSyncWnd* window = new CMIVSyncWnd(m_syncQueue, [this] { return GetSplashWindow(); });
    if (!window->Create()) {
        delete window;
        return FailStartup(STARTUP_ERR_SYNCWND);
    }
    {
        std::lock_guard<std::mutex> hold(m_syncLock);
        m_syncWnd = window;
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "创建Lumora同步窗口操作结束。");

    SkinSE_LoadSkinResourceFromFolder("face");
    LogLine(LOG_INFO, __LINE__, kLabel, "加载皮肤库操作正常结束.");

    // Menus are drawn with the font the system gives icon titles.
    LOGFONTA iconTitle = {};
    if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0))
        AfxGetGlobalUIData().SetMenuFont(&iconTitle, TRUE);

    // Evaluation stops at the first failure. Parts already created stay in their members and are
    // deleted at exit. A part whose factory is absent counts as success.
    if (!CreateIPCInterface() || !CreateLoginInterface() || !CreateToolInterface()) {
        LogLine(LOG_ERROR, __LINE__, kLabel, "初始化Lumora基础设置信息失败。");
        return FailStartup(STARTUP_ERR_INIT);
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "初始化Lumora基础设置信息成功结束。");

    // With no buildNet entry, this step is skipped.
    if (m_parts.buildNet && m_parts.buildNet() < 0) {
        LogLine(LOG_ERROR, __LINE__, kLabel, "后台服务连接操作操作失败。");
        return FailStartup(STARTUP_ERR_NETWORK);
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "后台服务连接操作成功结束。");
    LogLine(LOG_INFO, __LINE__, kLabel, "程序主窗口成功启动。");

    // The launcher's result is not checked; start-up counts as successful either way.
    StartupTavlenApplication(FALSE);
    LogLine(LOG_INFO, __LINE__, kLabel, "成功启动行情客户端。");
    m_started = TRUE;
    return 0;
}

int CTavlenApp::CreateIPCInterface() {
    if (!m_parts.createIPCAdapter) return 1;
    IIPCAdapterObject* ipc = m_parts.createIPCAdapter();
    {
        std::lock_guard<std::mutex> hold(m_partsLock);
        // Stored even when InitIPCService fails, so ExitInstance still deletes it.
        m_ipc = ipc;
    }
    return ipc && ipc->InitIPCService() ? 1 : 0;
}

int CTavlenApp::CreateLoginInterface() {
    if (!m_parts.createLoginInterface) return 1;
    IMIVLoginInterface* login = m_parts.createLoginInterface();
    std::lock_guard<std::mutex> hold(m_partsLock);
    m_login = login;
    return login ? 1 : 0;
}

int CTavlenApp::CreateToolInterface() {
    if (!m_parts.createToolInterface) return 1;
    IMIVToolObject* tool = m_parts.createToolInterface();
    {
        std::lock_guard<std::mutex> hold(m_partsLock);
        m_tool = tool;
    }
    // The result is LoadWebPageConfig's return value; a null tool gives 0.
    return tool ? tool->LoadWebPageConfig() : 0;
}

int CTavlenApp::StartupTavlenApplication(BOOL killFirst) {
    // -1 means no launcher was supplied; the other two Startup methods follow the same rule.
    return m_parts.startQuoteClient ? m_parts.startQuoteClient(killFirst) : -1;
}

int CTavlenApp::StartupSoftwareManager(int mode) {
    return m_parts.startSoftwareManager ? m_parts.startSoftwareManager(mode) : -1;
}

int CTavlenApp::StartupIMApplication(CString text) {
    return m_parts.startIMApplication ? m_parts.startIMApplication(text) : -1;
}

int CTavlenApp::ActivateMainWindow() {
    // While a splash thread exists, it decides how to activate; ResetSplashThread hands this job
    // back to the main window.
    if (m_splash) {
        m_splash->PostThreadMessage(WMU_SPLASH_ACTIVATE, 1, 0);
    } else if (m_pMainWnd && m_pMainWnd->IsWindow()) {
        BringWindowToFront(m_pMainWnd->GetSafeHwnd());
    }
    return 0;
}

int CTavlenApp::CloseMainWindow() {
    CWnd* main = m_pMainWnd;
    if (!main || !main->IsWindow()) return 0;
    CDialog* dialog = dynamic_cast<CDialog*>(main);
    if (!dialog) {
        // A main window that is not a dialog ends the message loop by posting WM_QUIT.
        main->PostMessage(WM_QUIT, 0, 0);
    } else if (::GetWindowThreadProcessId(dialog->GetSafeHwnd(), nullptr) == ::GetCurrentThreadId()) {
        dialog->EndDialog(IDCANCEL);
    } else {
        // The splash thread asks too: the dialog's modal run belongs to its own thread.
        dialog->PostEndDialog(IDCANCEL);
    }
    return 0;
}

HICON CTavlenApp::GetAppIcon() { return LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(128)); }

void CTavlenApp::ResetSplashThread() { m_splash = nullptr; }

HWND CTavlenApp::GetSplashWindow() {
    // Read once into a local, so both tests and the final call use the same thread object.
    CWinThread* splash = m_splash;
    if (!splash || !splash->m_pMainWnd) return nullptr;
    return splash->m_pMainWnd->GetSafeHwnd();
}

LRESULT CTavlenApp::SendSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND window = nullptr;
    LPARAM ticket = 0;
    {
        std::lock_guard<std::mutex> hold(m_syncLock);
        if (!m_syncWnd || !m_syncWnd->IsWindow()) return -1;
        window = m_syncWnd->GetSafeHwnd();
        // Only sync codes get a ticket. The window then receives wParam 0 and the ticket as
        // lParam, and fetches the real parameters from the queue. Other codes are sent unchanged.
        if (CSyncQueue::IsSyncCode(msg)) ticket = m_syncQueue.Put(msg, wParam, lParam);
    }
    if (!ticket) return ::SendMessageA(window, msg, wParam, lParam);
    // Sent without the lock: the UI thread may need it while this thread waits.
    LRESULT result = ::SendMessageA(window, msg, 0, ticket);
    m_syncQueue.Drop(ticket);  // not taken when the window went meanwhile
    return result;
}

int CTavlenApp::PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Held for the whole call, because PostMessageA does not wait for the UI thread.
    std::lock_guard<std::mutex> hold(m_syncLock);
    if (!m_syncWnd || !m_syncWnd->IsWindow()) return -1;
    HWND window = m_syncWnd->GetSafeHwnd();
    if (!CSyncQueue::IsSyncCode(msg)) return ::PostMessageA(window, msg, wParam, lParam);
    LPARAM ticket = m_syncQueue.Put(msg, wParam, lParam);
    if (::PostMessageA(window, msg, 0, ticket)) return TRUE;
    // A failed post leaves no one to take the ticket, so its entry is removed here; the result is
    // 0, or -1 when there is no window.
    m_syncQueue.Drop(ticket);
    return FALSE;
}

void* CTavlenApp::GetObject(const CString& name) {
    // Objects created on request stay with the process.
    if (name.CompareNoCase("MainDlgObj") == 0) {
        {
            std::lock_guard<std::mutex> hold(m_partsLock);
            // Returns the stored dialog, or NULL when no factory is supplied.
            if (m_mainDlg || !m_parts.createMainDlg) return m_mainDlg;
        }
        // Made without the lock (its constructor looks other objects up); the UI thread asks
        // for it first, before any other thread exists.
        IMainDlg* created = m_parts.createMainDlg();
        std::lock_guard<std::mutex> hold(m_partsLock);
        // If another thread stored a dialog meanwhile, that one is returned.
        if (!m_mainDlg) m_mainDlg = created;
        return m_mainDlg;
    }
    // These factories are called outside the lock, on every lookup.
    if (name.CompareNoCase("MivWebSafeMon") == 0) return m_parts.webSafeMon ? m_parts.webSafeMon() : nullptr;
    if (name.CompareNoCase("MIVDebugConfig") == 0) return m_parts.debugConfig ? m_parts.debugConfig() : nullptr;

    std::lock_guard<std::mutex> hold(m_partsLock);
    // The configuration is still handed out after the gate has closed; the names below then give
    // NULL.
    if (name.CompareNoCase("MIVGlobalConfig") == 0) return static_cast<IMIVGLobalConfig*>(m_globalConfig);
    // Once shut-down has begun the objects that callback threads use are no longer handed out.
    if (ShellCallbackGate().IsClosed()) return nullptr;
    if (name.CompareNoCase("IIPCInterface") == 0) return static_cast<IIPCInterface*>(m_ipc);
    if (name.CompareNoCase("ILoginInterface") == 0) return m_login;
    // A null tool makes all three tool names return NULL. Each cast picks the matching base of the
    // tool object.
    if (!m_tool) return nullptr;  // never a pointer computed from a null object
    if (name.CompareNoCase("IDlgMgrInterface") == 0) return static_cast<IDlgMgrInterface*>(m_tool);
    if (name.CompareNoCase("IAUTOPUSH") == 0) return static_cast<IAutoPush*>(m_tool);
    if (name.CompareNoCase("IOTHERINTERFACE") == 0) return static_cast<IOtherInterface*>(m_tool);
    return nullptr;
}

// Serves the application itself under two names, each cast to the matching interface, and passes
// every other name to GetObject. Returns NULL when no application object exists.
void* GetAppObject(const CString& name) {
    CTavlenApp* app = CTavlenApp::Instance();
    if (!app) return nullptr;
    if (name.CompareNoCase("MIVWinApp") == 0) return static_cast<IMIVWinApp*>(app);
    if (name.CompareNoCase("MIVMessageSync") == 0) return static_cast<IMIVMessageSync*>(app);
    return app->GetObject(name);
}
