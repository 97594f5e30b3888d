#include "main_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "HostBinding.h"
#include "TestHost.h"
#include "fw/Thread.h"
#include "testsupport/ActionInLoop.h"
#include <shellfakes/GdiplusEnvironment.h>

namespace maintest {

namespace {

::testing::Environment* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new shellfakes::GdiplusEnvironment);

// Casting to long long lets one to_string overload take INT_PTR whatever its width; BOOL and int
// arguments go through it as well.
std::string Number(INT_PTR value) { return std::to_string(static_cast<long long>(value)); }

// Not the window's caption: the handle's numeric value, which SubItemOf uses as the window's key
// in the skin record.
std::string WindowText(HWND window) { return Number(reinterpret_cast<INT_PTR>(window)); }

bool IsWindowOfProcess(HWND window, DWORD process) {
    DWORD owner = 0;
    // The comma operator fills owner before it is compared; a null or destroyed handle fails
    // first, so GetWindowThreadProcessId is only asked about live windows.
    return window && ::IsWindow(window) && (GetWindowThreadProcessId(window, &owner), owner == process);
}

}  // namespace

// ---------------------------------------------------------------- call log

int FakeApp::StartupMIVClient() {
    m_log.Add("app.StartupMIVClient");
    // Returns whatever the test stored in startupResult, so a negative value sends the window down
    // its failed start-up path.
    return startupResult;
}

int FakeApp::StartupTavlenApplication(BOOL killFirst) {
    // The BOOL is logged as its number, so TRUE shows as "(1)".
    m_log.Add("app.StartupTavlenApplication(" + Number(killFirst) + ")");
    return 0;
}

int FakeApp::StartupSoftwareManager(int mode) {
    m_log.Add("app.StartupSoftwareManager(" + Number(mode) + ")");
    return 0;
}

int FakeApp::StartupIMApplication(CString text) {
    m_log.Add("app.StartupIMApplication(" + std::string(text.GetString()) + ")");
    return 0;
}

int FakeIPC::SendToClientByIPC_1005(int businessType, CString account) {
    // Arguments are joined by a comma with no space, e.g. business type 2 and account "A1" log
    // "ipc.1005(2,A1)".
    m_log.Add("ipc.1005(" + Number(businessType) + "," + account.GetString() + ")");
    return 0;
}

int FakeIPC::SendToClientByIPC_1014() {
    m_log.Add("ipc.1014");
    return 0;
}

int FakeIPC::SendToClientByIPC_1015(int mode) {
    m_log.Add("ipc.1015(" + Number(mode) + ")");
    return 0;
}

int FakeIPC::SendToClientByIPC_1021(int window, int type) {
    m_log.Add("ipc.1021(" + Number(window) + "," + Number(type) + ")");
    return 0;
}

void FakeIPC::SetClientWindow(HWND window) {
    // Only a live window owned by clientProcess is accepted; anything else is ignored and leaves
    // the stored window unchanged. While clientProcess is still 0, no window passes.
    if (!IsWindowOfProcess(window, clientProcess)) return;
    m_clientWindow = window;
    // Once accepted, the window goes to whatever is registered as "MainDlgObj"; with nothing
    // registered, only the stored handle changes.
    if (IMainDlg* main = static_cast<IMainDlg*>(HostGetObject("MainDlgObj", ""))) main->AttachProcessWindow(window);
}

HWND FakeIPC::GetClientWindow() {
    // The atomic is read once, so the check and the result use the same handle; a window destroyed
    // since it was stored reads as null.
    HWND window = m_clientWindow;
    return window && ::IsWindow(window) ? window : nullptr;
}

void FakeLogin::SetCurrentType(int type) { m_log.Add("login.SetCurrentType(" + Number(type) + ")"); }

void FakeLogin::Logout() { m_log.Add("login.Logout"); }

WebPageConfig* FakePages::GetWebPageConfig(CString key) {
    auto it = table.find(key);
    // An unknown key returns null instead of inserting an entry; the pointer stays valid as long
    // as its entry stays in table.
    return it == table.end() ? nullptr : &it->second;
}

void FakeOther::GetVersion(char* buffer, int size) {
    // lstrcpynA copies at most size - 1 characters and terminates the string; a null buffer or a
    // size of zero or less writes nothing.
    if (buffer && size > 0) lstrcpynA(buffer, version.c_str(), size);
}

CString FakeGlobalConfig::Replace(const char* text) {
    CString replaced = text;
    // CString::Replace substitutes every occurrence, not only the first.
    replaced.Replace("Lumora", "Tavlen");
    return replaced;
}

RegisteredObjects::RegisteredObjects() {
    // Each object is cast to its interface before it is stored as void*, so a lookup that casts
    // back to that same interface gets the right subobject.
    Register("MIVWinApp", static_cast<IMIVWinApp*>(&app));
    Register("IIPCInterface", static_cast<IIPCInterface*>(&ipc));
    Register("ILoginInterface", static_cast<IMIVLoginInterface*>(&login));
    Register("IDlgMgrInterface", static_cast<IDlgMgrInterface*>(&pages));
    Register("IOTHERINTERFACE", static_cast<IOtherInterface*>(&other));
    Register("MIVGlobalConfig", static_cast<IMIVGLobalConfig*>(&config));
}

// ---------------------------------------------------------------- pages and hooks

RecordingPage* RecordingPage::Make(CallLog& log, CWnd* parent, UINT id, const RECT& rect) {
    RecordingPage* page = new RecordingPage(log);
    // Returns null when CreatePage fails, and the page hook passes that on as the created page.
    return page->CreatePage(parent, id, rect) ? page : nullptr;
}

// The page id comes first, e.g. page 3 asked to reload logs "page3.Reflash".
void RecordingPage::Record(const std::string& call) { m_log.Add("page" + Number(GetPageId()) + "." + call); }

void RecordingPage::NavigatePage(const CString& url) {
    // The base navigation runs before the call is logged, so the page's own state has already
    // changed when a test sees the line.
    CBlankTabPage::NavigatePage(url);
    Record("Navigate(" + std::string(url.GetString()) + ")");
}

void RecordingPage::ReflashPage() { Record("Reflash"); }

void RecordingPage::UpdateForLoginState(const CString& url) {
    CBlankTabPage::UpdateForLoginState(url);
    Record("UpdateForLoginState(" + std::string(url.GetString()) + ")");
}

void RecordingPage::SendAccountsToPage() { Record("SendAccounts"); }

void RecordingPage::SendLoginRecordToPage(int businessType) { Record("SendLoginRecord(" + Number(businessType) + ")"); }

void RecordingPage::CallWebUnLogin() { Record("CallWebUnLogin"); }

void RecordingPage::SendMycodeToPage() { Record("SendMycode"); }

MainDlgHooks RecordingHooks(CallLog& log) {
    MainDlgHooks hooks;
    // Every lambda captures log by reference, so the log must outlive the hooks and any dialog
    // holding them.
    hooks.killQuoteClient = [&log] { log.Add("hooks.KillQuoteClient"); };
    hooks.endProcess = [&log](UINT code) { log.Add("hooks.EndProcess(" + Number(code) + ")"); };
    hooks.createTabPage = [&log](CWnd* parent, UINT id, const RECT& rect) -> ITabPage* {
        return RecordingPage::Make(log, parent, id, rect);
    };
    return hooks;
}

// ---------------------------------------------------------------- recorders

MenuRecorder::MenuRecorder() {
    // Keeps the hook it replaces so the destructor can put it back; recorders must therefore be
    // destroyed in the reverse order of their creation.
    m_previous = FwSetTrackMenuHook([this](HMENU menu, UINT flags, int x, int y, HWND owner) -> UINT {
        // The skin dump is taken while the menu is up, so the test sees the skin state at that
        // moment.
        Menu seen{{}, flags, x, y, owner, SkinDump()};
        int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            UINT state = GetMenuState(menu, i, MF_BYPOSITION);
            seen.items.push_back(Item{GetMenuItemID(menu, i), text, (state & MF_SEPARATOR) != 0});
        }
        // Only the push is locked; the menu's items are read before the lock is taken.
        std::lock_guard<std::mutex> hold(m_lock);
        m_menus.push_back(seen);
        // The answer is read for each menu, so a test can change it with Answer between menus; 0
        // picks no command.
        return m_answer.load();
    });
}

MenuRecorder::~MenuRecorder() { FwSetTrackMenuHook(std::move(m_previous)); }

std::vector<MenuRecorder::Menu> MenuRecorder::Menus() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_menus;
}

TrayRecorder::TrayRecorder() {
    m_previous = FwSetNotifyIconHook([this](DWORD message, const NOTIFYICONDATAA* data) -> BOOL {
        std::lock_guard<std::mutex> hold(m_lock);
        // The fields are copied out, with szTip copied into a std::string, so nothing of data is
        // kept after the call.
        m_calls.push_back(Call{message, data->hWnd, data->uID, data->uFlags, data->uCallbackMessage, data->szTip});
        return TRUE;
    });
}

TrayRecorder::~TrayRecorder() { FwSetNotifyIconHook(std::move(m_previous)); }

// Returns a copy made under the lock, so a test can read while the hook is still recording.
std::vector<TrayRecorder::Call> TrayRecorder::Calls() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

void TrayRecorder::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.clear();
}

// ---------------------------------------------------------------- modal runs

namespace {

bool QuitWaiting() {
    MSG msg;
    // PM_NOREMOVE leaves the quit queued for TakeQuit or for a loop further out.
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

}  // namespace

INT_PTR RunModally(CMainDlgInterfaceImpl& main, const std::function<void(CMainDlg&)>& action, bool* quitLeft) {
    CMainDlg* dialog = main.GetDialog();
    INT_PTR result = 0;
    {
        // ActionInLoop lives only inside this block, so it is gone before the queue is checked for
        // a quit.
        testsupport::ActionInLoop inLoop(
            [&] {
                // A dialog without a window skips the action entirely.
                if (!dialog->m_hWnd) return;
                action(*dialog);
                // Ends the dialog only when the action left it alive and posted no quit; a waiting
                // quit is left to end the loop instead.
                if (dialog->m_hWnd && !QuitWaiting()) dialog->EndDialog(static_cast<int>(kEndedByTest));
            },
            10);
        // Passing null runs the modal loop without an application object.
        result = main.RunModal(nullptr);
    }
    // The quit is taken even when quitLeft is null, so it never reaches the loop of the test
    // runner's thread.
    bool quit = TakeQuit();
    if (quitLeft) *quitLeft = quit;
    return result;
}

namespace {
// The timer callback has no user data, so it finds the live answerer through this pointer; only
// one answerer can be active at a time.
PromptAnswerer* g_answerer = nullptr;

BOOL CALLBACK FindPrompt(HWND window, LPARAM found) {
    // Matches the window's text and skips hidden windows; returning FALSE stops the enumeration at
    // the first match.
    if (TextOf(window) == "提示关闭" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

PromptAnswerer::PromptAnswerer(std::function<void(HWND)> action) : m_action(std::move(action)) {
    g_answerer = this;
    // A thread timer without a window fires Tick every 20 ms only while this thread pumps
    // messages, e.g. during a modal run.
    m_timer = SetTimer(nullptr, 0, 20, &PromptAnswerer::Tick);
}

PromptAnswerer::~PromptAnswerer() {
    KillTimer(nullptr, m_timer);
    g_answerer = nullptr;
}

void CALLBACK PromptAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
    PromptAnswerer* answerer = g_answerer;
    // m_answered makes the action run once, even though the timer keeps ticking until the
    // destructor.
    if (!answerer || answerer->m_answered) return;
    HWND prompt = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindPrompt, reinterpret_cast<LPARAM>(&prompt));
    if (!prompt) return;
    // Set before the action runs, so a nested message loop inside the action cannot start the
    // answer a second time.
    answerer->m_answered = true;
    answerer->m_action(prompt);
}

// ---------------------------------------------------------------- messages

void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    // Unsigned subtraction stays correct across a wrap of GetTickCount; the extra 1000 ms of
    // timeout lets the elapsed-time condition, not the timeout, end the wait.
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
}

bool TakeQuit() {
    MSG msg;
    bool taken = false;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) taken = true;
    return taken;
}

std::string SubItemOf(HWND window, const std::string& name) {
    // The key is "sub", the handle's number, the name and a closing tab, e.g. handle 1234 and
    // "title.text" give "sub\t1234\ttitle.text\t".
    return shellfakes::SkinRecordValue("sub\t" + WindowText(window) + "\t" + name + "\t");
}

std::vector<std::string> SkinCalls() {
    std::string dump = SkinDump();
    std::vector<std::string> calls;
    for (size_t at = dump.find("\ncall\t"); at != std::string::npos; at = dump.find("\ncall\t", at + 1)) {
        // 6 is the length of "\ncall\t", so begin points at the text of the call.
        size_t begin = at + 6;
        // When the last line has no newline, find returns npos and substr takes the rest of the
        // dump.
        calls.push_back(dump.substr(begin, dump.find('\n', begin) - begin));
    }
    return calls;
}

// Forwards to the test host's folder.
std::string Folder() { return testhost::Folder(); }

}  // namespace maintest
