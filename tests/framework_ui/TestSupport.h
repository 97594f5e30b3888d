// What the window tests share: the test program's application object, a message box hook that
// fails the test on any box nobody expected, and a bounded message pump.
#pragma once

#include "fw/Afx.h"

#include <functional>

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("FwUiTest") {}
    BOOL InitInstance() override { return onInit ? onInit() : FALSE; }
    int ExitInstance() override {
        ++exits;
        return CWinApp::ExitInstance();
    }

    std::function<BOOL()> onInit;
    int exits = 0;
};

CTestApp& TestApp();

// Dispatches this thread's messages until done() holds; false when it did not within ten
// seconds (a safety net so that a lost message fails the test instead of hanging it).
bool PumpUntil(const std::function<bool()>& done);

// Removes a WM_QUIT waiting in this thread's queue; true (with its code) when there was one.
bool TakeQuitMessage(int* code = nullptr);

// A hidden top-level window of the framework's own class.
BOOL CreateHiddenWindow(CWnd& wnd, const char* title = "test");

// The folder of the test program, with a trailing backslash.
CString ProgramFolder();

// Installs a message box hook for the life of the object and restores the one before.
class ScopedMessageBoxHook {
public:
    explicit ScopedMessageBoxHook(FwMessageBoxHook hook) : m_previous(FwSetMessageBoxHook(std::move(hook))) {}
    ~ScopedMessageBoxHook() { FwSetMessageBoxHook(std::move(m_previous)); }

private:
    FwMessageBoxHook m_previous;
};
