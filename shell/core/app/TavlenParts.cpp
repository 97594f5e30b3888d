// The parts of the main program. Each part joins by filling in its entry here; an empty entry
// is skipped by the start-up.
#include "TavlenParts.h"

#include "ChildPrograms.h"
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

}  // namespace

ShellParts MakeTavlenParts() {
    ShellParts parts;
    parts.createGlobalConfig = [] { return CreateMIVGlobalConfig(); };
    parts.debugConfig = [] { return static_cast<void*>(GetMIVDebugConfig()); };
    parts.createToolInterface = [] {
        ToolObjectHooks hooks;
        hooks.rebuildNet = [] { return MiddlewareReBuildNet(); };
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
        return CreateMainDlgObject(hooks);
    };

    parts.killProcessByPath = [](const CString& executable) { Launcher().KillProcessByPath(executable); };
    parts.startQuoteClient = [](BOOL killFirst) { return ChildPrograms().StartupTavlenApplication(killFirst); };
    parts.startSoftwareManager = [](int mode) { return ChildPrograms().StartupSoftwareManager(mode); };
    parts.startIMApplication = [](const CString& text) { return ChildPrograms().StartupIMApplication(text); };
    parts.shutdownLauncher = [] { Launcher().Shutdown(); };
    return parts;
}
