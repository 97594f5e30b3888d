/*
 * Runs the loader's hidden modeless dialog. RunLoaderDialog fills a LoaderDialog on its own stack
 * and passes its address through CreateDialogParamA. LoaderProc stores that address in DWLP_USER
 * on WM_INITDIALOG and reads it back for every later message. Initialisation hides the window and
 * signs the account in through UPZ_Init, UPZ_SetLoginType and UPZ_Login. Any failure, or a
 * WM_IM_NOTIFY with 0 and 0, posts IDCANCEL. OnCancel then uninitialises the library once and
 * destroys the window, whose WM_DESTROY ends the message loop.
 */
#include "loader_dialog.h"

#include <cstring>
#include <string>

#include <files/path_parts.h>

#include "PZ.h"
#include "resource.h"

namespace pzloader {

namespace {

const char kFirmCode[] = "RWZQ";
const char kDataFolder[] = "T0002";
const char kConfigFile[] = "connect.cfg";

struct LoaderDialog {
    char account[kAccountBuffer] = {};
    HICON icon = nullptr;
    // This is set by the first cancel so that later IDCANCEL messages do nothing.
    bool ended = false;
};

std::string WorkingFolder() {
    // A zero buffer size makes the call return the size needed, including the terminating zero.
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string folder(size, '\0');
    DWORD length = size ? GetCurrentDirectoryA(size, &folder[0]) : 0;
    // On success the returned length excludes the zero and is below size; any other result leaves
    // the folder empty.
    folder.resize(length < size ? length : 0);
    return files::WithClosingSeparator(folder);
}

void AddAboutToSystemMenu(HWND hwnd) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    char text[64] = {};
    if (!menu || !LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUTBOX, text, sizeof text)) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, text);
}

// No taskbar button, not visible, no size: the window exists only to receive messages.
void HideWindow(HWND hwnd) {
    LONG_PTR exStyle = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    // A tool window has no taskbar button, and removing WS_EX_APPWINDOW stops the window from
    // forcing one.
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    ShowWindow(hwnd, SW_HIDE);
    MoveWindow(hwnd, 0, 0, 0, 0, FALSE);
}

// Cancelling is posted, so the dialog ends after the current message handler returns rather than
// inside it.
void Cancel(HWND hwnd) { PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0); }

void SignIn(HWND hwnd, LoaderDialog& dialog) {
    std::string folder = WorkingFolder();
    std::string config = folder + kConfigFile;
    if (!UPZ_Init(folder.c_str(), kDataFolder, config.c_str())) {
        Cancel(hwnd);
        return;
    }
    // The window and WM_IM_NOTIFY passed here match the message that LoaderProc watches for the
    // end of the connection.
    UPZ_SetLoginType(kFirmCode, 0, hwnd, WM_IM_NOTIFY, 1, 0);
    if (!UPZ_Login(0, dialog.account, "", "", 0)) Cancel(hwnd);
}

void OnInitDialog(HWND hwnd, LoaderDialog& dialog) {
    AddAboutToSystemMenu(hwnd);
    SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(dialog.icon));
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(dialog.icon));
    HideWindow(hwnd);
    SignIn(hwnd, dialog);
}

// Every end of the dialog passes here, so the library is always released once.
void OnCancel(HWND hwnd, LoaderDialog& dialog) {
    if (dialog.ended) return;
    dialog.ended = true;
    UPZ_Uninit();
    DestroyWindow(hwnd);
}

void PaintMinimised(HWND hwnd, HICON icon) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    // This centres the icon. A 40-pixel client with a 32-pixel icon gives (40 - 32 + 1) / 2 = 4.
    int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon);
    EndPaint(hwnd, &paint);
}

INT_PTR CALLBACK AboutProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK LoaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // This pointer is the only way later messages reach the dialog's state, which lives on
        // RunLoaderDialog's stack until the loop ends.
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        OnInitDialog(hwnd, *reinterpret_cast<LoaderDialog*>(lParam));
        return TRUE;
    }
    auto* dialog = reinterpret_cast<LoaderDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no pointer yet and are left to the default
    // handling.
    if (!dialog) return FALSE;
    switch (message) {
    case WM_IM_NOTIFY:
        if (wParam == 0 && lParam == 0) Cancel(hwnd);  // the library's connection has ended
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel(hwnd, *dialog);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a system-menu command, so they are masked off
        // before comparing.
        if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
            DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUTBOX), hwnd,
                            AboutProc, 0);
            return TRUE;
        }
        return FALSE;
    case WM_PAINT:
        if (!IsIconic(hwnd)) return FALSE;
        PaintMinimised(hwnd, dialog->icon);
        return TRUE;
    case WM_QUERYDRAGICON:
        // A dialog procedure returns the icon through DWLP_MSGRESULT, not through its return
        // value.
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(dialog->icon));
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void RunLoaderDialog(HINSTANCE instance, const char* account) {
    LoaderDialog dialog;
    // The buffer starts zeroed and at most 49 characters are copied, so the account is always
    // terminated.
    std::strncpy(dialog.account, account, kAccountBuffer - 1);
    dialog.icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));

    HWND hwnd = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PZLOADER_DIALOG), nullptr,
                                   LoaderProc, reinterpret_cast<LPARAM>(&dialog));
    if (!hwnd) return;
    MSG msg;
    // GetMessageA returns -1 on error, so the loop stops on both an error and WM_QUIT.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Dialog keyboard messages such as Escape are routed to the dialog first.
        if (!IsDialogMessageA(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

}  // namespace pzloader
