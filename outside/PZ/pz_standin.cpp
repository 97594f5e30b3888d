// Stand-in for the outside instant-messaging library. Files beside the DLL:
//   PZStandIn.log   one line per call, appended (passwords only by length);
//   PZStandIn.ini   [Results] Init=, Login= : the results to give (default 1);
//   PZStandIn.<process id>.post  lines "wParam lParam": once it appears after UPZ_SetLoginType
//                   the notification message is posted to the registered window with each pair,
//                   then the file is deleted.
// Each line of the log starts with the calling process's id.
#include <windows.h>

#include <cstdio>
#include <string>

#include <files/path_parts.h>

#include "PZ.h"

namespace {

// Set in DllMain at attach; FileBeside uses it, so the log, ini and post files all sit in this
// library's folder.
HMODULE g_module;
// Overwritten by each UPZ_SetLoginType; the watcher reads g_window and g_message again for every
// post.
HWND g_window;
UINT g_message;
// The watcher thread and the manual-reset event that ends it; both are null while no watcher runs.
HANDLE g_watcher;
HANDLE g_stop;

std::string FileBeside(const std::string& name) { return files::ModuleFolder(g_module) + name; }

// Opens and closes the file for each line, sharing read, write and delete, so tests can read or
// remove the log while the library is loaded.
void Log(const std::string& line) {
    HANDLE file = CreateFileA(FileBeside("PZStandIn.log").c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char prefix[32];
    // Prefixes the process id, for example "4120 UPZ_Uninit".
    std::snprintf(prefix, sizeof prefix, "%lu ", GetCurrentProcessId());
    std::string text = prefix + line + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Brackets strings so an empty one logs as "[]", which stays distinct from "(null)".
std::string Text(const char* s) { return s ? std::string("[") + s + "]" : "(null)"; }

// Gives 1 when the file or key is missing; for example Login=0 under [Results] makes UPZ_Login
// return 0.
int ConfiguredResult(const char* key) {
    return GetPrivateProfileIntA("Results", key, 1, FileBeside("PZStandIn.ini").c_str());
}

void PostRequested() {
    std::string file = FileBeside("PZStandIn." + std::to_string(GetCurrentProcessId()) + ".post");
    FILE* in = std::fopen(file.c_str(), "r");
    if (!in) return;
    unsigned long wParam = 0, lParam = 0;
    // Stops at the first line that is not two unsigned numbers. The file is deleted anyway, so
    // with "5 7" followed by "9 x" only 5 7 is posted and the rest is lost.
    while (std::fscanf(in, "%lu %lu", &wParam, &lParam) == 2) {
        BOOL posted = PostMessageA(g_window, g_message, wParam, lParam);
        char line[96];
        std::snprintf(line, sizeof line, "posted %lu %lu %s", wParam, lParam,
                      posted ? "ok" : "failed");
        Log(line);
    }
    std::fclose(in);
    // Deleting the file makes each request post once; a new file must be written for the next
    // round.
    DeleteFileA(file.c_str());
}

DWORD WINAPI WatchPostFile(LPVOID) {
    while (WaitForSingleObject(g_stop, 50) == WAIT_TIMEOUT) PostRequested();
    return 0;
}

void StopWatcher() {
    if (!g_watcher) return;
    SetEvent(g_stop);
    // Waits at most five seconds. Both handles are then closed and nulled, so a later
    // UPZ_SetLoginType starts a fresh watcher.
    WaitForSingleObject(g_watcher, 5000);
    CloseHandle(g_watcher);
    CloseHandle(g_stop);
    g_watcher = g_stop = nullptr;
}

}  // namespace

extern "C" int __cdecl UPZ_Init(const char* workFolder, const char* dataFolder,
                                const char* configFile) {
    int result = ConfiguredResult("Init");
    Log("UPZ_Init work=" + Text(workFolder) + " data=" + Text(dataFolder) + " config=" +
        Text(configFile) + " result=" + std::to_string(result));
    return result;
}

extern "C" int __cdecl UPZ_SetLoginType(const char* firmCode, int mode, HWND notifyWindow,
                                        UINT notifyMessage, int option, int reserved) {
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, " mode=%d window=%lu message=%u option=%d reserved=%d",
                  mode, static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(notifyWindow)),
                  notifyMessage, option, reserved);
    Log("UPZ_SetLoginType firm=" + Text(firmCode) + numbers);
    g_window = notifyWindow;
    g_message = notifyMessage;
    // Only the first call starts the watcher; later calls only change the target window and
    // message.
    if (!g_watcher) {
        g_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        g_watcher = CreateThread(nullptr, 0, WatchPostFile, nullptr, 0, nullptr);
    }
    return 1;
}

extern "C" int __cdecl UPZ_Login(int kind, const char* account, const char* password,
                                 const char* extra, int flags) {
    int result = ConfiguredResult("Login");
    char numbers[160];
    // The password and extra are logged only by length, with -1 for null.
    std::snprintf(numbers, sizeof numbers, " password_length=%d extra_length=%d flags=%d result=%d",
                  password ? static_cast<int>(lstrlenA(password)) : -1,
                  extra ? static_cast<int>(lstrlenA(extra)) : -1, flags, result);
    Log("UPZ_Login kind=" + std::to_string(kind) + " account=" + Text(account) + numbers);
    return result;
}

extern "C" int __cdecl UPZ_Uninit(void) {
    // The watcher is stopped before the log line is written.
    StopWatcher();
    Log("UPZ_Uninit");
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        // Thread attach and detach notifications are turned off. Process detach does nothing, so a
        // watcher left running without UPZ_Uninit is not stopped here.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
