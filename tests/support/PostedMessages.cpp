#include "testsupport/PostedMessages.h"

#include <mutex>

namespace testsupport {
namespace {

std::mutex g_waiting;   // one wait at a time: the hook has one event to set
HANDLE g_taken = nullptr;

UINT MarkerMessage() {
    static const UINT marker = RegisterWindowMessageA("testsupport.PostedMessagesMarker");
    return marker;
}

// Runs on the watched thread as its loop takes each message.
LRESULT CALLBACK WatchTakenMessages(int code, WPARAM removal, LPARAM param) {
    MSG* msg = reinterpret_cast<MSG*>(param);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == MarkerMessage()) {
        msg->message = WM_NULL;
        SetEvent(g_taken);
    }
    return CallNextHookEx(nullptr, code, removal, param);
}

}  // namespace

bool WaitForPostedMessages(DWORD threadId, DWORD timeoutMs) {
    std::lock_guard<std::mutex> hold(g_waiting);
    g_taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &WatchTakenMessages, nullptr, threadId);
    bool taken = hook && PostThreadMessageA(threadId, MarkerMessage(), 0, 0) &&
                 WaitForSingleObject(g_taken, timeoutMs) == WAIT_OBJECT_0;
    if (hook) UnhookWindowsHookEx(hook);
    CloseHandle(g_taken);
    g_taken = nullptr;
    return taken;
}

}  // namespace testsupport
