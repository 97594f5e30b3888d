#include "ui_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "TestHost.h"
#include "testsupport/Files.h"
#include <shellfakes/GdiplusEnvironment.h>

namespace uitest {

namespace {

::testing::Environment* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new shellfakes::GdiplusEnvironment);

const char* const kSplashSamples[] = {
    "splash\\config.xml",           "splash\\bkimage.png",          "splash\\banner1.png",
    "splash\\banner2.png",          "splash\\banner3.png",          "splash\\loading.gif",
    "splash\\btn_index_normal.png", "splash\\btn_index_over.png",   "splash\\btn_quote_normal.png",
    "splash\\btn_quote_over.png",   "splash\\btn_trade_normal.png", "splash\\btn_trade_over.png",
};

ModalDriver* g_driver = nullptr;   // the one driver of the test thread

void MakeFoldersFor(const std::string& path) {
    // Creates each folder above the file, one prefix per backslash, starting the search at index 3
    // so the backslash after a drive letter is skipped: "C:\a\b\f.png" makes "C:\a" then "C:\a\b".
    // An existing folder makes CreateDirectoryA fail, which is ignored, and the last component is
    // never made a folder.
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- stand-ins

int FakeApp::StartupSoftwareManager(int mode) {
    m_log.Add("app.StartupSoftwareManager(" + std::to_string(mode) + ")");
    return 0;
}

int FakeApp::CloseMainWindow() {
    m_log.Add("app.CloseMainWindow");
    return 0;
}

void FakeApp::ResetSplashThread() { m_log.Add("app.ResetSplashThread"); }

int FakeApp::PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    m_log.Add("sync.Post(" + std::to_string(msg) + "," + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
    // Records first, then forwards to deliverSync when a test set one; the answer is TRUE either
    // way.
    if (deliverSync) deliverSync(msg, wParam, lParam);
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
    for (const auto& object : objects) m_registered.Register(object.first, object.second);
}


// ---------------------------------------------------------------- files

FaceFolder::FaceFolder() { CreateDirectoryA(Path().c_str(), nullptr); }

// Removes the whole face tree, including files the code under test wrote there.
FaceFolder::~FaceFolder() { testsupport::RemoveTree(Path()); }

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
    // FALSE lets the copy overwrite a file already in face.
    return CopyFileA(SamplePath(relative).c_str(), target.c_str(), FALSE) != FALSE;
}

void FaceFolder::CopySplashSamples() {
    // EXPECT_TRUE goes on after a failed copy and names the sample that failed.
    for (const char* sample : kSplashSamples) EXPECT_TRUE(CopySample(sample)) << sample;
}

std::string SamplePath(const std::string& relative) { return testhost::Folder() + "sample\\" + relative; }

// ---------------------------------------------------------------- messages

ModalDriver::ModalDriver(CDialog& dialog, std::function<void(HWND)> action)
    : m_dialog(dialog), m_action(std::move(action)), m_start(GetTickCount()) {
    g_driver = this;
    // A windowless thread timer every 20 ms; its callback gets no context, hence g_driver, and it
    // fires only while this thread pumps messages, as the dialog's modal loop does.
    m_timer = SetTimer(nullptr, 0, 20, &ModalDriver::Tick);
}

ModalDriver::~ModalDriver() {
    KillTimer(nullptr, m_timer);
    g_driver = nullptr;
}

void CALLBACK ModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* driver = g_driver;
    if (!driver || !driver->m_dialog.m_hWnd) return;
    // The action runs once, on the first tick after the dialog has a window; later ticks only
    // watch the clock.
    if (!driver->m_done) {
        driver->m_done = true;
        driver->m_action(driver->m_dialog.m_hWnd);
    } else if (GetTickCount() - driver->m_start > 10000) {
        ADD_FAILURE() << "the dialog was left open";
        driver->m_dialog.EndDialog(-2);
    }
}

std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

// An indeterminate button counts as not checked.
bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

}  // namespace uitest
