// A second process for the start-up tests.
//   hold <mutex> <report>       holds the named mutex, shows a hidden "MIVSyncWindow" and appends
//                               "activate <wParam>" to report for each wake-up message; "ready" first
//   post <message> <w> <l>...   posts each (message, w, l) to the window found by class and title
//                               "MIVSyncWindow"; message is a number, "softmgr" or "activate";
//                               exit code 2: no window
//   crash <report>              installs the shell's crash filter and crashes; the box text and
//                               the folder it would open are appended to report
#include <windows.h>

#include <cstdlib>
#include <string>

#include "CrashDump.h"
#include "fw/MessageBox.h"
#include "shell/SyncMessages.h"

namespace {

std::string g_report;

void Append(const std::string& line) {
    HANDLE file = CreateFileA(g_report.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

LRESULT CALLBACK HoldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ActivateInstanceMessage()) {
        Append("activate " + std::to_string(static_cast<unsigned>(wParam)));
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

int Hold(const char* mutexName) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, mutexName);
    if (!mutex) return 3;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HoldWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = MIV_SYNC_WINDOW_NAME;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, MIV_SYNC_WINDOW_NAME, MIV_SYNC_WINDOW_NAME, WS_CAPTION, 0, 0, 10, 10, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (!window) return 4;
    Append("ready");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    CloseHandle(mutex);
    return 0;
}

UINT MessageNumber(const std::string& name) {
    if (name == "softmgr") return SoftwareManagerMessage();
    if (name == "activate") return ActivateInstanceMessage();
    return static_cast<UINT>(strtoul(name.c_str(), nullptr, 0));
}

int Post(int count, char** triples) {
    HWND window = FindWindowA(MIV_SYNC_WINDOW_NAME, MIV_SYNC_WINDOW_NAME);
    if (!window) return 2;
    for (int i = 0; i + 2 < count; i += 3) {
        if (!PostMessageA(window, MessageNumber(triples[i]), strtoul(triples[i + 1], nullptr, 0),
                          strtoul(triples[i + 2], nullptr, 0)))
            return 5;
    }
    return 0;
}

int Crash() {
    FwSetMessageBoxHook([](HWND, const char* text, const char*, UINT) {
        Append(std::string("box ") + (text ? text : ""));
        return IDOK;
    });
    SetCrashFolderOpener([](const CString& folder) { Append(std::string("open ") + folder.GetString()); });
    SetUnhandledExceptionFilter(CrashDumpFilter);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 6;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "hold" && argc == 4) {
        g_report = argv[3];
        return Hold(argv[2]);
    }
    if (command == "post" && argc >= 5 && (argc - 2) % 3 == 0) return Post(argc - 2, argv + 2);
    if (command == "crash" && argc == 3) {
        g_report = argv[2];
        return Crash();
    }
    return 1;
}
