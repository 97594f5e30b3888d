// The test program's application object and shared helpers.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The program's only CTestApp; TestApp hands it out to every test.
CTestApp theApp;

// No test may ever wait for a click: a box that a test did not ask for fails it.
class NoUnexpectedBoxes : public ::testing::Environment {
public:
    void SetUp() override {
        // Set once before any test; IDCANCEL lets the code under test go on while the failure is
        // recorded.
        FwSetMessageBoxHook([](HWND, const char* text, const char* caption, UINT) {
            ADD_FAILURE() << "unexpected message box: " << caption << ": " << text;
            return IDCANCEL;
        });
    }
};

::testing::Environment* const g_noBoxes = ::testing::AddGlobalTestEnvironment(new NoUnexpectedBoxes);

}  // namespace

CTestApp& TestApp() { return theApp; }

bool PumpUntil(const std::function<bool()>& done) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the ten-second limit right when GetTickCount wraps.
        if (::GetTickCount() - start > 10000) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));   // not ours to take
                return done();
            }
            // A message the framework's pre-translation takes is not translated or dispatched
            // again.
            if (!FwPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    return true;
}

bool TakeQuitMessage(int* code) {
    MSG msg;
    // Filtering on WM_QUIT alone leaves every other queued message in place.
    if (!::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    if (code) *code = static_cast<int>(msg.wParam);
    return true;
}

BOOL CreateHiddenWindow(CWnd& wnd, const char* title) {
    // 200 by 120 at the origin, with no owner; without WS_VISIBLE the window stays hidden.
    return wnd.CreateEx(0, AfxRegisterWndClass(0), title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 120, nullptr, nullptr);
}

CString ProgramFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path);
    // With no backslash ReverseFind gives -1, so Left(0) returns an empty folder.
    return folder.Left(folder.ReverseFind('\\') + 1);
}
