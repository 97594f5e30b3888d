// UpdateHost.exe: a host program of the update client, as the programs outside the system use it.
// Runs the steps named on its command line in order, each to its end state, and appends what it
// saw to "host-result.txt" in its own folder:
//   check            CheckVersion   -> "started <state>", "check <result>", "check-state <state>"
//   log              LoadLog        -> "log <count>", "entry <a.b.c> <text>" per entry
//   noask            EnableAskUserDialog(0)
//   ask:<kind>:<how> AskUserUpdate  -> "ask <result> dialog=<0|1>", "question <text>", "logtext <text>";
//                    how is yes, no, close or space (the answer given when a dialog shows)
//   list             DownloadList   -> "list <result>"
//   files            DownloadFiles  -> "files <result>", "progress <p1,p2,...>"
//   terminate:<ms>   DownloadFiles, DownloadFilesTerminate after ms -> "terminated <result> <state>"
//   terminate-at:<f> DownloadFiles, DownloadFilesTerminate once the file f (relative to the host's
//                    folder) exists -> "terminated <result> <state>", "seen <1 when f appeared>"
//   config           UpdateConfig   -> "config <count> <finished>"
//   proxy:<password> LoadProxyInfo  -> "proxy <kind> <address> <port> <user> <1 when the password is that>"
//   copyfail:<bytes> the copies into the program folder (the new installer's, the configuration
//                    files') fail as on a full disk once that many bytes of one are copied
//   cut-after:<n>    the host ends at once, as a killed program does (testsupport::kCutExitCode), right after the
//                    n-th step of the saves of the copies into the program folder
//   write:<f>:<line> appends the line and CR LF to the file f (relative to the host's folder), as
//                    another program might between two steps
//   hold-at:<f>      from now on, opens the file f once it appears, sharing reading only, and holds
//                    it until the host ends, as a virus scanner might
#define UPLORN_IMPORT
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include "UpdateList.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/SaveCut.h"
#include "update/UpdateObj.h"

namespace {

// The host reaches the object's protected proxy reading as a derived class may.
class CHostUpdate : public CUpdateObj {
public:
    std::string DescribeProxy(const std::string& expectedPassword) {
        LoadProxyInfo();
        return std::to_string(m_proxy.kind) + " " + m_proxy.address.GetString() + " " + std::to_string(m_proxy.port) +
               " " + m_proxy.user.GetString() + " " + (expectedPassword == m_proxy.password.GetString() ? "1" : "0");
    }
    // The lists are the library's own objects, of one layout on both sides of the boundary.
    void FailCopiesAt(unsigned long long bytes) {
        const files::CopyChunkSeam seam = [bytes](unsigned long long copied) -> unsigned long {
            return copied >= bytes ? ERROR_DISK_FULL : ERROR_SUCCESS;
        };
        m_fileList->SetCopySeam(seam);
        m_configList->SetCopySeam(seam);
    }
    void CutAfterSaveStep(long step) {
        const files::SaveStepHook hook = testsupport::CutAfterSaveStepHook(step);
        m_fileList->SetSaveStepHook(hook);
        m_configList->SetSaveStepHook(hook);
    }
};

std::string g_folder;
std::vector<int> g_progress;
// The holders of hold-at, and the event that ends them with the host.
std::vector<std::thread> g_holders;
HANDLE g_hostEnds = CreateEventA(nullptr, TRUE, FALSE, nullptr);

void HoldOnceThere(std::string path) {
    HANDLE file = INVALID_HANDLE_VALUE;
    while (file == INVALID_HANDLE_VALUE && WaitForSingleObject(g_hostEnds, 1) == WAIT_TIMEOUT)
        file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    WaitForSingleObject(g_hostEnds, INFINITE);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void Result(const std::string& line) {
    FILE* file = fopen((g_folder + "host-result.txt").c_str(), "ab");
    if (!file) return;
    fprintf(file, "%s\r\n", line.c_str());
    fclose(file);
}

std::string OneLine(const char* text) {
    std::string line;
    for (const char* at = text; *at; ++at) {
        if (*at == '\r') line += "\\r";
        else if (*at == '\n') line += "\\n";
        else line += *at;
    }
    return line;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

template <typename Predicate>
bool WaitFor(Predicate done, DWORD timeoutMs = 120000) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Pump();
        Sleep(5);
    }
    return true;
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WMU_UPDATE_PROGRESS) {
        g_progress.push_back(static_cast<int>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeProgressWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ProgressProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "UpdateHostProgress";
    RegisterClassA(&windowClass);
    return CreateWindowA("UpdateHostProgress", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
}

struct DialogSeen {
    bool shown = false;
    bool keysIgnored = false;   // the dialog was still up after Enter and Escape
    std::string question;
    std::string log;
};

BOOL CALLBACK FindAskDialog(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char title[128] = {};
    GetWindowTextA(window, title, sizeof title);
    if (process == GetCurrentProcessId() && std::string(title) == "检测到可升级版本") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Answers the question dialog the way a user would, from another thread.
void AnswerDialog(std::string how, DialogSeen* seen, HANDLE finished) {
    HWND dialog = nullptr;
    while (!dialog && WaitForSingleObject(finished, 20) == WAIT_TIMEOUT) EnumWindows(FindAskDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    // Its loop takes messages only once the dialog has been initialised.
    DWORD dialogThread = GetWindowThreadProcessId(dialog, nullptr);
    if (!testsupport::WaitForPostedMessages(dialogThread)) return;
    seen->shown = true;
    char text[8192] = {};
    GetDlgItemTextA(dialog, 1007, text, sizeof text);
    seen->question = text;
    GetDlgItemTextA(dialog, 1003, text, sizeof text);
    seen->log = text;
    if (how == "yes") {
        // Enter first: it must not press anything (the click is taken after it).
        PostMessageA(GetDlgItem(dialog, 1004), WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1004)));
    } else if (how == "no") {
        // Enter and Escape first: neither may answer for the user.
        PostMessageA(GetDlgItem(dialog, 1004), WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(GetDlgItem(dialog, 1004), WM_KEYDOWN, VK_ESCAPE, 0);
        testsupport::WaitForPostedMessages(dialogThread);
        if (!IsWindow(dialog)) return;
        seen->keysIgnored = true;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1005)));
    } else {
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0, at;
    while ((at = text.find(separator, start)) != std::string::npos) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

void RunStep(CHostUpdate& update, const std::string& step, HWND progress) {
    std::vector<std::string> parts = Split(step, ':');
    const std::string& name = parts[0];
    if (name == "check") {
        update.CheckVersion();
        Result("started " + std::to_string(update.GetUpdateState()));
        WaitFor([&] { return update.GetUpdateState() == UPDATE_STATE_CHECK_DONE; });
        Result("check " + std::to_string(update.CheckVersionResult()));
        Result("check-state " + std::to_string(update.GetUpdateState()));
    } else if (name == "log") {
        update.LoadLog();
        WaitFor([&] { return update.GetUpdateState() == UPDATE_STATE_LOG_LOADED; });
        Result("log " + std::to_string(update.ChangeLog().size()));
        for (const LOGITEM& item : update.ChangeLog())
            Result("entry " + std::to_string(item.major) + "." + std::to_string(item.minor) + "." +
                   std::to_string(item.patch) + " " + OneLine(item.text));
    } else if (name == "noask") {
        update.EnableAskUserDialog(0);
    } else if (name == "ask" && parts.size() == 3) {
        DialogSeen seen;
        HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::thread answerer(AnswerDialog, parts[2], &seen, finished);
        int result = update.AskUserUpdate(nullptr, atoi(parts[1].c_str()));
        SetEvent(finished);
        answerer.join();
        CloseHandle(finished);
        Result("ask " + std::to_string(result) + " dialog=" + (seen.shown ? "1" : "0"));
        Result("question " + seen.question);
        Result(std::string("keys ignored=") + (seen.keysIgnored ? "1" : "0"));
        Result("logtext " + OneLine(seen.log.c_str()));
    } else if (name == "list") {
        update.DownloadList();
        WaitFor([&] { return update.GetUpdateState() == UPDATE_STATE_LIST_LOADED; });
        Result("list " + std::to_string(update.DownloadListResult()));
    } else if (name == "files") {
        g_progress.clear();
        update.DownloadFiles(progress);
        WaitFor([&] { return update.GetUpdateState() == UPDATE_STATE_DOWNLOADED; });
        Pump();
        std::string seen;
        for (int percent : g_progress) seen += (seen.empty() ? "" : ",") + std::to_string(percent);
        Result("files " + std::to_string(update.DownloadFilesResult()));
        Result("progress " + seen);
    } else if (name == "terminate" && parts.size() == 2) {
        update.DownloadFiles(progress);
        DWORD start = GetTickCount();
        WaitFor([&] { return GetTickCount() - start >= static_cast<DWORD>(atoi(parts[1].c_str())); });
        update.DownloadFilesTerminate();
        Result("terminated " + std::to_string(update.DownloadFilesResult()) + " " +
               std::to_string(update.GetUpdateState()));
    } else if (name == "terminate-at" && parts.size() == 2) {
        const std::string watched = g_folder + parts[1];
        update.DownloadFiles(progress);
        const bool seen = WaitFor([&] { return GetFileAttributesA(watched.c_str()) != INVALID_FILE_ATTRIBUTES; });
        update.DownloadFilesTerminate();
        Result("terminated " + std::to_string(update.DownloadFilesResult()) + " " +
               std::to_string(update.GetUpdateState()));
        Result(std::string("seen ") + (seen ? "1" : "0"));
    } else if (name == "config") {
        update.UpdateConfig();
        Result("config-started " + std::to_string(update.IsUpdateConfigFinished()));
        WaitFor([&] { return update.IsUpdateConfigFinished() == 1; });
        Result("config " + std::to_string(update.GetUpdateConfigCount()));
    } else if (name == "copyfail" && parts.size() == 2) {
        update.FailCopiesAt(strtoull(parts[1].c_str(), nullptr, 10));
    } else if (name == "cut-after" && parts.size() == 2) {
        update.CutAfterSaveStep(atol(parts[1].c_str()));
    } else if (name == "write" && parts.size() == 3) {
        FILE* file = fopen((g_folder + parts[1]).c_str(), "ab");
        if (file) {
            fprintf(file, "%s\r\n", parts[2].c_str());
            fclose(file);
        }
        Result(std::string("wrote ") + (file ? "1" : "0"));
    } else if (name == "hold-at" && parts.size() == 2) {
        g_holders.emplace_back(HoldOnceThere, g_folder + parts[1]);
    } else if (name == "proxy") {
        Result("proxy " + update.DescribeProxy(parts.size() > 1 ? parts[1] : ""));
    } else {
        Result("unknown " + step);
    }
}

}  // namespace

int main(int argc, char** argv) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    g_folder = path;
    g_folder.erase(g_folder.find_last_of('\\') + 1);
    HWND progress = MakeProgressWindow();
    {
        CHostUpdate update;
        Result("fresh " + std::to_string(update.GetUpdateState()) + " " + std::to_string(update.IsUpdateConfigFinished()) +
               " " + std::to_string(update.GetUpdateConfigCount()));
        for (int at = 1; at < argc; ++at) RunStep(update, argv[at], progress);
    }
    SetEvent(g_hostEnds);
    for (std::thread& holder : g_holders) holder.join();
    Result("done");
    return 0;
}
