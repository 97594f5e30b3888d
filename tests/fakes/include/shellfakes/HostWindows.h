// Driving windows in the test host: message boxes recorded and answered, this thread's messages
// pumped, buttons clicked, window texts read, and the skin stand-in's record of what it bound.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fw/MessageBox.h"

namespace shellfakes {

// Records every message box and answers it; the hook runs on the thread of the box.
class MessageBoxRecorder {
public:
    struct Box {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> Boxes() const;
    void SetAnswer(int answer) { m_answer = answer; }

private:
    mutable std::mutex m_lock;
    std::vector<Box> m_boxes;
    std::atomic<int> m_answer;
    FwMessageBoxHook m_previous;
};

// Dispatches this thread's messages (through the framework's pre-translation) until done() holds;
// stops at a quit message, which it leaves in the queue. False when done() did not come.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

// Clicks a control of a dialog as the mouse would (BM_CLICK).
void Click(HWND dialog, int id);
std::string TextOf(HWND window);

// The skin stand-in's record (SkinSE.dll of the test host's folder); "" without it.
std::string SkinDump();
// The skin item the stand-in bound to the window ("" when none).
std::string SkinItemOf(HWND window);
// The value after "<key>" on a line of the record ("" when no line starts so).
std::string SkinRecordValue(const std::string& key);

}  // namespace shellfakes
