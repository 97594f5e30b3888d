#include "ui_test_support.h"

#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <map>

#include "TestHost.h"
#include "testsupport/Files.h"

namespace uitest {

namespace {

// GDI+ for the whole test program, as the application starts it for the whole process.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

::testing::Environment* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

const char* const kSplashSamples[] = {
    "splash\\config.xml",           "splash\\bkimage.png",          "splash\\banner1.png",
    "splash\\banner2.png",          "splash\\banner3.png",          "splash\\loading.gif",
    "splash\\btn_index_normal.png", "splash\\btn_index_over.png",   "splash\\btn_quote_normal.png",
    "splash\\btn_quote_over.png",   "splash\\btn_trade_normal.png", "splash\\btn_trade_over.png",
};

ModalDriver* g_driver = nullptr;   // the one driver of the test thread

void DeleteTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(folder + name + "\\");
            else
                DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

void MakeFoldersFor(const std::string& path) {
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- stand-ins

void CallLog::Add(const std::string& call) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.push_back(call);
}

std::vector<std::string> CallLog::Calls() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

bool CallLog::Has(const std::string& call) const {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const std::string& seen : m_calls)
        if (seen == call) return true;
    return false;
}

int CallLog::Count(const std::string& call) const {
    std::lock_guard<std::mutex> hold(m_lock);
    int count = 0;
    for (const std::string& seen : m_calls)
        if (seen == call) ++count;
    return count;
}

int FakeApp::CloseMainWindow() {
    m_log.Add("app.CloseMainWindow");
    return 0;
}

void FakeApp::ResetSplashThread() { m_log.Add("app.ResetSplashThread"); }

int FakeApp::PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    m_log.Add("sync.Post(" + std::to_string(msg) + "," + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
    return TRUE;
}

void FakeOther::SetEnableExitConfirmation(BOOL enable) {
    exitConfirmation = enable;
    m_log.Add("other.SetEnableExitConfirmation(" + std::to_string(enable) + ")");
}

void FakeOther::SetClientExitOptional(int option) {
    exitType = option;
    m_log.Add("other.SetClientExitOptional(" + std::to_string(option) + ")");
}

RegisteredObjects::RegisteredObjects() {
    const std::pair<const char*, void*> objects[] = {
        {"MIVWinApp", static_cast<IMIVWinApp*>(&app)},
        {"MIVMessageSync", static_cast<IMIVMessageSync*>(&app)},
        {"MainDlgObj", static_cast<IMainDlg*>(&main)},
        {"IIPCInterface", static_cast<IIPCInterface*>(&ipc)},
        {"IOTHERINTERFACE", static_cast<IOtherInterface*>(&other)},
        {"MIVGlobalConfig", static_cast<IMIVGLobalConfig*>(&config)},
        {"MIVDebugConfig", static_cast<IMIVDebugConfig*>(&debug)},
    };
    for (const auto& object : objects) {
        testhost::SetObject(object.first, object.second);
        m_names.push_back(object.first);
    }
}

RegisteredObjects::~RegisteredObjects() {
    for (const std::string& name : m_names) testhost::SetObject(name.c_str(), nullptr);
}

void RegisteredObjects::Unregister(const char* name) { testhost::SetObject(name, nullptr); }

// ---------------------------------------------------------------- files

FaceFolder::FaceFolder() { CreateDirectoryA(Path().c_str(), nullptr); }

FaceFolder::~FaceFolder() { DeleteTree(Path()); }

std::string FaceFolder::Path() const { return testhost::Folder() + "face\\"; }

std::string FaceFolder::Write(const std::string& relative, const std::string& content) {
    std::string path = Path() + relative;
    MakeFoldersFor(path);
    testsupport::WriteWholeFile(path, content);
    return path;
}

bool FaceFolder::CopySample(const std::string& relative) {
    std::string target = Path() + relative;
    MakeFoldersFor(target);
    return CopyFileA(SamplePath(relative).c_str(), target.c_str(), FALSE) != FALSE;
}

void FaceFolder::CopySplashSamples() {
    for (const char* sample : kSplashSamples) EXPECT_TRUE(CopySample(sample)) << sample;
}

std::string SamplePath(const std::string& relative) { return testhost::Folder() + "sample\\" + relative; }

// ---------------------------------------------------------------- messages

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return done();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    return true;
}

MessageBoxRecorder::MessageBoxRecorder(int answer) {
    m_previous = FwSetMessageBoxHook([this, answer](HWND owner, const char* text, const char* caption, UINT type) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_boxes.push_back(Box{owner, text ? text : "", caption ? caption : "", type});
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { FwSetMessageBoxHook(std::move(m_previous)); }

std::vector<MessageBoxRecorder::Box> MessageBoxRecorder::Boxes() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_boxes;
}

ModalDriver::ModalDriver(CDialog& dialog, std::function<void(HWND)> action)
    : m_dialog(dialog), m_action(std::move(action)), m_start(GetTickCount()) {
    g_driver = this;
    m_timer = SetTimer(nullptr, 0, 20, &ModalDriver::Tick);
}

ModalDriver::~ModalDriver() {
    KillTimer(nullptr, m_timer);
    g_driver = nullptr;
}

void CALLBACK ModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* driver = g_driver;
    if (!driver || !driver->m_dialog.m_hWnd) return;
    if (!driver->m_done) {
        driver->m_done = true;
        driver->m_action(driver->m_dialog.m_hWnd);
    } else if (GetTickCount() - driver->m_start > 10000) {
        ADD_FAILURE() << "the dialog was left open";
        driver->m_dialog.EndDialog(-2);
    }
}

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::string SkinItemOf(HWND window) {
    typedef int(__stdcall * DumpProc)(char*, int);
    HMODULE skin = GetModuleHandleA((testhost::Folder() + "SkinSE.dll").c_str());
    auto dump = skin ? reinterpret_cast<DumpProc>(reinterpret_cast<void*>(GetProcAddress(skin, "SkinSE_Test_Dump"))) : nullptr;
    if (!dump) return "";
    std::string text(dump(nullptr, 0) + 1, '\0');
    text.resize(dump(&text[0], static_cast<int>(text.size())));
    std::string key = "bind\t" + std::to_string(reinterpret_cast<UINT_PTR>(window)) + "\t";
    size_t at = text.find(key);
    if (at == std::string::npos) return "";
    size_t begin = at + key.size();
    return text.substr(begin, text.find('\n', begin) - begin);
}

}  // namespace uitest
