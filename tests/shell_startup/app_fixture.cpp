/*
 * Prepares and removes the shell application for each startup test. SetUp reopens the callback
 * gate, points the test host at the application's object table, and drops old call records.
 * RecordingParts gives factories that record their use and return fakes whose results come from
 * the fixture's fields, and Make builds CTavlenApp from them. TearDown exits the application
 * unless the test already did, releases it, detaches the host, frees the plugins, and reopens the
 * gate. It then removes any message-box hook, drains leftover messages and discards the records.
 */
#include "app_fixture.h"

#include "CallbackGate.h"
#include "TestHost.h"
#include "fw/MessageBox.h"
#include "shell/SyncMessages.h"

namespace shelltest {

void AppFixture::SetUp() {
    ShellCallbackGate().Reopen();
    testhost::SetAppObjects(&GetAppObject);
    testhost::TakeCalls();
}

void AppFixture::TearDown() {
    // exited marks tests that already ran ExitInstance, so it is not run twice.
    if (app && !exited) app->ExitInstance();
    app.reset();
    splash.reset();
    testhost::SetAppObjects(nullptr);
    testhost::Plugins().FreePlugin();
    ShellCallbackGate().Reopen();
    FwSetMessageBoxHook(nullptr);
    // Messages posted during shutdown are handled and recorded here, then thrown away with the
    // records, so they never reach the next test.
    Pump();
    testhost::TakeCalls();
}

ShellParts AppFixture::RecordingParts() {
    ShellParts parts;
    parts.createMainDlg = [this] {
        Record("app.createMainDlg");
        return static_cast<IMainDlg*>(&mainDlg);
    };
    parts.createGlobalConfig = [] { return static_cast<IMIVGlobalConfigObject*>(new FakeGlobalConfig); };
    parts.createSplashThread = [this]() -> CWinThread* {
        Record("splash.create");
        // With splashFails set the factory stays in place but returns null. Startup therefore sees
        // a splash that could not be made, whereas with neither flag the factory is removed
        // altogether.
        if (splashFails) return nullptr;
        if (!withSplash) return nullptr;
        splash.reset(new FakeSplashThread);
        return splash.get();
    };
    parts.createIPCAdapter = [this] {
        // Each factory returns a new fake; the application deletes it at shutdown, which the fakes
        // record as "ipc.~", "tool.~" and so on.
        FakeIPCAdapter* ipc = new FakeIPCAdapter;
        ipc->initResult = ipcInit;
        return static_cast<IIPCAdapterObject*>(ipc);
    };
    parts.createLoginInterface = [] {
        Record("login.create");
        return static_cast<IMIVLoginInterface*>(new FakeLogin);
    };
    parts.createToolInterface = [this] {
        FakeToolObject* tool = new FakeToolObject;
        tool->loadResult = toolLoad;
        return static_cast<IMIVToolObject*>(tool);
    };
    parts.buildNet = [this] {
        Record("net.BuildNet");
        return netResult;
    };
    parts.killProcessByPath = [](const CString&) { Record("launcher.KillProcessByPath"); };
    parts.startQuoteClient = [](BOOL killFirst) {
        Record("launcher.StartQuoteClient(" + std::to_string(killFirst) + ")");
        return 0;
    };
    parts.startSoftwareManager = [](int mode) {
        Record("launcher.StartSoftwareManager(" + std::to_string(mode) + ")");
        return 0;
    };
    parts.shutdownLauncher = [] { Record("launcher.Shutdown"); };
    return parts;
}

void AppFixture::Make(ShellParts parts) {
    // Without a splash window the "thread" is not made; the fixture's splash flags decide.
    if (!withSplash && !splashFails) parts.createSplashThread = nullptr;
    app.reset(new CTavlenApp(testhost::Registry(), testhost::Plugins(), parts));
}

void AppFixture::Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message with no window has no window procedure to dispatch to, so it is recorded and
        // skipped.
        if (!msg.hwnd) {
            Record("thread." + std::to_string(msg.message) + "(" + std::to_string(msg.wParam) + ")");
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

HWND AppFixture::SyncWindow() const { return FindWindowA(MIV_SYNC_WINDOW_NAME, MIV_SYNC_WINDOW_NAME); }

}  // namespace shelltest
