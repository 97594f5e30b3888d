/*
 * The code wraps the framework's message-box hook and message pre-translation, plain Win32 window
 * calls, and a dump function exported by the loaded SkinSE.dll. The recorder installs its hook
 * when built and restores the previous one when destroyed, so recorders that end in reverse order
 * nest.
 */
#include "shellfakes/HostWindows.h"

#include "TestHost.h"
#include "fw/Thread.h"

namespace shellfakes {

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_answer(answer) {
    // The hook locks the mutex that Boxes() uses because it runs on whatever thread shows the box;
    // null texts are stored as empty strings.
    m_previous = FwSetMessageBoxHook([this](HWND owner, const char* text, const char* caption, UINT type) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_boxes.push_back(Box{owner, text ? text : "", caption ? caption : "", type});
        return m_answer.load();
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { FwSetMessageBoxHook(std::move(m_previous)); }

std::vector<MessageBoxRecorder::Box> MessageBoxRecorder::Boxes() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_boxes;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // At the timeout, done() is asked once more, so a condition met during the last pump still
        // counts.
        if (GetTickCount() - start > timeoutMs) return done();
        MSG msg;
        // Peeking with PM_NOREMOVE first leaves a WM_QUIT in the queue; other messages are then
        // removed, and only those FwPreTranslateMessage declines are translated and dispatched.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (msg.message == WM_QUIT) return done();
            PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
            if (!FwPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        Sleep(5);
    }
    return true;
}

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string SkinDump() {
    typedef int(__stdcall * DumpProc)(char*, int);
    HMODULE skin = GetModuleHandleA((testhost::Folder() + "SkinSE.dll").c_str());
    auto dump = skin ? reinterpret_cast<DumpProc>(reinterpret_cast<void*>(GetProcAddress(skin, "SkinSE_Test_Dump")))
                     : nullptr;
    if (!dump) return "";
    // The first call, made without a buffer, is taken as the needed length; one extra byte leaves
    // room for a terminator, and the second call's result trims the string.
    std::string text(dump(nullptr, 0) + 1, '\0');
    text.resize(dump(&text[0], static_cast<int>(text.size())));
    return text;
}

std::string SkinRecordValue(const std::string& key) {
    const std::string dump = SkinDump();
    // The key is searched after a newline, so it is found only on lines after the first; when no
    // newline follows the value, find gives npos and substr takes the rest.
    size_t at = dump.find("\n" + key);
    if (at == std::string::npos) return "";
    size_t begin = at + 1 + key.size();
    return dump.substr(begin, dump.find('\n', begin) - begin);
}

std::string SkinItemOf(HWND window) {
    // The key is the handle in decimal between tabs; for example, a window 0x1A2B gives
    // "bind\t6699\t".
    return SkinRecordValue("bind\t" + std::to_string(static_cast<long long>(reinterpret_cast<INT_PTR>(window))) + "\t");
}

}  // namespace shellfakes
