// Puts the next window created on this thread into the window map, with the framework's
// procedure in front of its own, before the window's first message.
#pragma once

#include <windows.h>

class CWnd;

class FwCreateHookScope {
public:
    explicit FwCreateHookScope(CWnd* wnd);
    ~FwCreateHookScope();
    FwCreateHookScope(const FwCreateHookScope&) = delete;
    FwCreateHookScope& operator=(const FwCreateHookScope&) = delete;
    bool Fired() const;   // the window was created and taken over

private:
    CWnd* m_outer;
    HHOOK m_outerHook;
    HHOOK m_hook;
};
