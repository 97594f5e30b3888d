// What the framework's message loops share: their nesting on a thread (only the outermost one
// drops the thread's temporary wrappers) and which messages start idle time.
#pragma once

#include <windows.h>

// Counts the message loops running on this thread; only the outermost one drops temporaries,
// since an inner (modal) loop may run while a handler further out still holds one.
class FwMessageLoopScope {
public:
    FwMessageLoopScope();
    ~FwMessageLoopScope();
    static void Idle();   // drops the thread's temporaries when called from the outermost loop
};

// Painting and the caret's timer come all the time and are no reason for idle work.
inline bool FwStartsIdleTime(const MSG& msg) { return msg.message != WM_PAINT && msg.message != 0x0118; }
