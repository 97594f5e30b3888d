// The parts of the main program. Each part joins by filling in its entry here; an empty entry
// is skipped by the start-up.
#include "TavlenParts.h"

#include "AutoPushMsgMgr.h"
#include "ChildPrograms.h"
#include "DlgSoftwareList.h"
#include "MainDlg.h"
#include "PopupBrowsers.h"
#include "RegisterDlg.h"
#include "WebPageDHTMLDialog.h"
#include "WebSafeMon.h"
#include "DatingIPCAdapter.h"
#include "MainDlgInterfaceImpl.h"
#include "MiddlewareParts.h"
#include "SplashThread.h"
#include "MIVToolObject.h"
#include "ProcessPluginManager.h"
#include "TavlenApp.h"
#include "shell/IIPCInterface.h"
#include "shell/MIVConfigObjects.h"
#include "shell/common/AppFolders.h"

namespace {

// The process's one launcher; made on first use (the start-up's kill of a left-over quote
// client) and released at the end of the process, which ends the children flagged for it.
CProcessPluginManager& Launcher() {
    static CProcessPluginManager launcher;
    return launcher;
}

// Objects of the application, looked up at each start as the registry hands them out.
void* AppObject(const char* name) {
    CTavlenApp* app = CTavlenApp::Instance();
    return app ? app->GetObject(name) : nullptr;
}

CChildPrograms& ChildPrograms() {
    static CChildPrograms children(Launcher(), ChildProgramLookups{
        [] { return GetAppFolder(); },
        [] { return static_cast<IIPCInterface*>(AppObject("IIPCInterface")); },
        [] { return AppObject("MIVDebugConfig"); },
        [] { return FindOwnSyncWindow(); },
        [](DWORD processId) {
            if (auto* adapter = dynamic_cast<IIPCAdapterObject*>(static_cast<IIPCInterface*>(AppObject("IIPCInterface"))))
                adapter->SetClientProcessId(processId);
        },
    });
    return children;
}

CAutoPushMsgMgr* PushManager() { return CAutoPushMsgMgr::GetInstance(); }

// The pushes of the middleware: 62002 records reach the push manager through "IAUTOPUSH" (the
// tool object), which owns and frees them; 52811 details go to it directly.
void ConnectPushes() {
    PushManagerHooks pushHooks;
    pushHooks.requestDetail = [](int msgId) {
        CBusinessProcessCenter::GetInstance()->SendPacket_PushDetailQuery(msgId);
    };
    CAutoPushMsgMgr::SetProcessHooks(pushHooks);
    MiddlewarePushHooks middlewareHooks;
    middlewareHooks.setPushmsgDetail = [](const CString& text) { PushManager()->SetPushmsgDetail(text); };
    SetMiddlewarePushHooks(middlewareHooks);
}

// The modal pop-up page of type 1, run over the main window.
void RunPopupPage(CWnd* main) {
    IPopupBrowser* popup = CreatePopupBrowser(1);
    if (!popup) return;
    RECT empty = {0, 0, 0, 0};
    popup->Open(WS_POPUP | WS_VISIBLE, 0, empty, main, main);
    popup->Release();
}

}  // namespace

ShellParts MakeTavlenParts() {
    ConnectPushes();
    ShellParts parts;
    parts.createGlobalConfig = [] { return CreateMIVGlobalConfig(); };
    parts.debugConfig = [] { return static_cast<void*>(GetMIVDebugConfig()); };
    parts.createToolInterface = [] {
        ToolObjectHooks hooks;
        hooks.rebuildNet = [] { return MiddlewareReBuildNet(); };
        hooks.addPushmsg = [](PushRecord* record) { PushManager()->AddPushmsg(record); };
        hooks.processPushmsg = [] { PushManager()->UI_ProcessPushmsg(); };
        hooks.showPushmsgDetail = [] { PushManager()->UI_ShowPushmsgDetail(); };
        return CreateMIVToolObject(hooks);
    };
    parts.createSplashThread = [] { return CreateSplashThread(); };
    parts.createLoginInterface = [] { return CreateMIVLoginInterface(); };
    parts.buildNet = [] { return MiddlewareBuildNet(); };
    parts.createIPCAdapter = [] { return CreateDatingIPCAdapter(); };
    parts.createMainDlg = [] {
        MainDlgHooks hooks;
        hooks.killQuoteClient = [] {
            if (CTavlenApp* app = CTavlenApp::Instance()) app->KillQuoteClient();
        };
        hooks.createTabPage = [](CWnd* parent, UINT id, const RECT& rect) -> ITabPage* {
            CMainDlg* main = dynamic_cast<CMainDlg*>(parent);
            return CreateWebTabPage(parent, id, rect, [main](int tab) { return main ? main->GetTabURL(tab) : CString(); });
        };
        hooks.runRegister = [](CWnd* main, int mode) { RunRegisterWindow(main, mode); };
        hooks.runPopupPage = RunPopupPage;
        hooks.showSoftwareList = [](CWnd* main, const RECT& button) { ShowSoftwareListUnder(main, button); };
        hooks.destroyBrowsers = [] {
            CPopupBrowser::DestroyShared();
            DestroySoftwareList();
            PushManager()->DestroyWindows();
        };
        return CreateMainDlgObject(hooks);
    };

    parts.killProcessByPath = [](const CString& executable) { Launcher().KillProcessByPath(executable); };
    parts.startQuoteClient = [](BOOL killFirst) { return ChildPrograms().StartupTavlenApplication(killFirst); };
    parts.startSoftwareManager = [](int mode) { return ChildPrograms().StartupSoftwareManager(mode); };
    parts.startIMApplication = [](const CString& text) { return ChildPrograms().StartupIMApplication(text); };
    parts.shutdownLauncher = [] { Launcher().Shutdown(); };
    parts.webSafeMon = [] { return static_cast<void*>(static_cast<IWebSafeMon*>(CWebSafeMon::GetInstance())); };
    return parts;
}
