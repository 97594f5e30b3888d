// CWinApp and AfxWinMain: the program's application object on the main thread.
#include "fw/App.h"

#include "ThreadRegistry.h"

#include <atomic>

namespace {
// The process's application object, set by the CWinApp constructor; when no CWinApp has been
// constructed, AfxGetApp returns null and AfxWinMain returns -1.
std::atomic<CWinApp*> g_app{nullptr};

// The placement stored for the run (one application object a process).
struct StoredPlacement {
    BOOL stored = FALSE;
    RECT normal = {};
    int flags = 0;
    int showCommand = SW_SHOWNORMAL;
};
// Held only in memory. Before the first StoreWindowPlacement, LoadWindowPlacement returns FALSE
// and leaves its arguments untouched.
StoredPlacement g_placement;

// The module file name without its directory or extension, so C:\Tools\Viewer.exe gives Viewer; a
// name whose only dot is its first character is kept whole (dot > 0).
CString ProgramName() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString name(path);
    name = name.Mid(name.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}
}  // namespace

CWinApp* AfxGetApp() { return g_app.load(); }

CWinApp::CWinApp(const char* appName)
    : m_hInstance(nullptr), m_hPrevInstance(nullptr), m_lpCmdLine(""), m_nCmdShow(SW_SHOWNORMAL),
      m_strAppName(appName ? CString(appName) : ProgramName()) {
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    g_app = this;
    FwRegisterThread(m_nThreadID, this);
}

CWinApp::~CWinApp() {
    FwUnregisterThread(m_nThreadID, this);
    CWinApp* self = this;
    // Clears the global only while it still points at this object, so destroying another
    // application object leaves the current one registered.
    g_app.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

int CWinApp::Run() { return CWinThread::Run(); }

BOOL CWinApp::LoadWindowPlacement(RECT& normal, int& flags, int& showCommand) {
    if (!g_placement.stored) return FALSE;
    normal = g_placement.normal;
    flags = g_placement.flags;
    showCommand = g_placement.showCommand;
    return TRUE;
}

BOOL CWinApp::StoreWindowPlacement(const RECT& normal, int flags, int showCommand) {
    g_placement.normal = normal;
    g_placement.flags = flags;
    g_placement.showCommand = showCommand;
    g_placement.stored = TRUE;
    return TRUE;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    AfxSetInstanceHandle(instance);
    app->m_hInstance = instance;
    app->m_hPrevInstance = previous;
    app->m_lpCmdLine = commandLine ? commandLine : "";
    app->m_nCmdShow = showCommand;
    // The object may have been built on another thread than the one running it.
    app->m_nThreadID = ::GetCurrentThreadId();
    FwRegisterThread(app->m_nThreadID, app);
    // The value returned by GuardedThreadMain becomes WinMain's return value and so the process
    // exit code.
    return static_cast<int>(app->GuardedThreadMain());
}
