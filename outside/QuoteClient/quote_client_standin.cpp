// Stand-in for the quote and trade client program that the shell starts: it records how it was
// started (start_record.h). Given "ServerName=" it also opens a top-level window, links to the
// shell's IPC server (ClientLink.h) and runs until the registered message "CustomNotify" tells
// it to leave; without it, it runs until it is ended from outside.
#include <windows.h>

#include <memory>
#include <string>

#include <files/path_parts.h>

#include "ClientLink.h"
#include "ClientOptions.h"
#include "start_record.h"

namespace {

const char kWindowName[] = "QuoteClientStandIn";

UINT g_customNotify = 0;
bool g_hangOnNotify = false;
standin::ClientLink* g_link = nullptr;

std::string ProgramFolder() { return files::ModuleFolder(nullptr); }

LRESULT CALLBACK ClientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_customNotify && g_customNotify) {
        if (g_link) {
            g_link->NoteServerGone();
            g_link->Record("CustomNotify\t" + std::to_string(wParam) + "\t" + std::to_string(lParam));
        }
        // A hung client: the shell must not wait for it.
        if (g_hangOnNotify) Sleep(INFINITE);
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateClientWindow(HINSTANCE instance, int show) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ClientWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowName;
    if (!RegisterClassA(&windowClass)) return nullptr;
    HWND window = CreateWindowExA(0, kWindowName, kWindowName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  640, 480, nullptr, nullptr, instance, nullptr);
    if (window) ShowWindow(window, show);
    return window;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    standin::RecordStart();
    const std::string folder = ProgramFolder();
    const standin::ClientOptions options =
        standin::ReadClientOptions(GetCommandLineA(), folder + "QuoteClientScenario.ini");
    if (options.serverName.empty())
        for (;;) Sleep(INFINITE);

    g_customNotify = RegisterWindowMessageA("CustomNotify");
    g_hangOnNotify = options.hangOnNotify;
    HWND window = CreateClientWindow(instance, show);
    if (!window) return 1;
    std::unique_ptr<standin::ClientLink> link(new standin::ClientLink(folder, options));
    g_link = link.get();
    link->Connect(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    link->Record("left");
    g_link = nullptr;
    link.reset();
    return 0;
}
