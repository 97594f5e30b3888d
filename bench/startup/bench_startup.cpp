// Start-up time of the shell: from starting Tavlen.exe to its main window on screen, in a program
// folder of its own with the splash, the quote client stand-in and the middleware simulator on
// loopback, against a bare program that creates and shows one window. Both are started in turns
// in the same run. Prints every round, both medians and their ratio (the figure of record), the
// best rounds and their ratio, and where the shell's best round went (splash shown, quote
// client's window shown, main window shown).
//
// The ratio is taken between medians: a Wine process start here swings between about 40 and
// 130 ms from one round to the next, and one lucky round of the bare program (a single start)
// moves a ratio of best rounds far more than the shell, which is two starts in a row, can
// follow.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <testsupport/ChildProcess.h>
#include <testsupport/Files.h>
#include <testsupport/ProgramFiles.h>
#include <testsupport/ScratchFolder.h>

#include "middleware_sim.h"

namespace {

const int kRounds = 7;
const DWORD kWaitMs = 60000;
const char kQuoteTabText[] = "快速行情";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QVTavlen";
const char kSoftwareManagerMessage[] = "WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}";

// The middleware answers the version check, so that the splash hands over to the main window.
const char kScenario[] = R"(<?xml version="1.0" encoding="GB2312"?>
<scenario>
  <answer function="790005">
    <when field="soft_id" value="0"/>
    <row soft_id="0" soft_min_version="1.0.0"/>
  </answer>
</scenario>
)";

double Now() {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// The installed version the shell compares with the middleware's minimum; removed at the end.
class InstalledVersion {
public:
    InstalledVersion() {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
            RegCloseKey(key);
        }
    }
    ~InstalledVersion() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey); }
};

// Copies a folder of the build output with everything under it.
bool CopyBuildFolder(const testsupport::ScratchFolder& program, const std::string& relative) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((testsupport::ProgramFolder() + relative + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            copied = CopyBuildFolder(program, relative + name + "\\") && copied;
        } else {
            copied = program.CopyFromBuild(relative + name) && copied;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copied;
}

// The observer asks the system only for the windows it waits for, by class: polling every
// millisecond, a walk over every window and its children would itself load the Wine server that
// both programs start through, the shell (with more windows) the more. The first top-level window
// of that class and process that accept takes (any, without one).
HWND FindWindowOf(DWORD process, const char* windowClass, const std::function<bool(HWND)>& accept = nullptr) {
    for (HWND window = FindWindowExA(nullptr, nullptr, windowClass, nullptr); window;
         window = FindWindowExA(nullptr, window, windowClass, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process && (!accept || accept(window))) return window;
    }
    return nullptr;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool IsShown(HWND window) { return window && IsWindowVisible(window); }

// The main window: the shell's dialog with the quote tab among its controls, shown or not yet.
HWND MainDialogOf(DWORD shell) {
    return FindWindowOf(shell, "#32770",
                        [](HWND dialog) { return FindWindowExA(dialog, nullptr, "Button", kQuoteTabText) != nullptr; });
}

// Milliseconds from the start of Tavlen.exe to each sighting; negative when it did not come.
struct ShellRound {
    double sync = -1;
    double splash = -1;
    double client = -1;
    double main = -1;
};

ShellRound StartShell(const std::string& folder) {
    ShellRound round;
    HWND oldClient = FindWindowA("QuoteClientStandIn", nullptr);
    double start = Now();
    testsupport::ChildProcess shell(folder + "Tavlen.exe");
    if (!shell.Started()) return round;
    const DWORD id = shell.Id();
    // Each sighting is looked for only until it is made, and a window found hidden is then only
    // asked whether it is shown: every request of the observer is one more for the Wine server
    // that the shell starts through, so it asks about as little per millisecond as it does of
    // the bare program.
    HWND splash = nullptr;
    HWND mainDialog = nullptr;
    while (Now() - start < kWaitMs && round.main < 0) {
        // The shell starts its quote client hidden: its window counts once it exists. The hidden
        // sync window is made as the second half of the start-up begins.
        bool client = false;
        if (round.client < 0) {
            HWND window = FindWindowA("QuoteClientStandIn", nullptr);
            client = window && window != oldClient;
        }
        bool sync = round.sync < 0 && FindWindowOf(id, "MIVSyncWindow");
        if (round.splash < 0 && !splash) splash = FindWindowOf(id, "MIVSplashWindow");
        bool splashShown = round.splash < 0 && IsShown(splash);
        if (!mainDialog) mainDialog = MainDialogOf(id);
        bool main = IsShown(mainDialog);
        double at = Now() - start;
        if (sync) round.sync = at;
        if (splashShown) round.splash = at;
        if (client) round.client = at;
        if (main) round.main = at;
        Sleep(1);
    }
    // The software manager's leave-for-upgrade request ends the shell in order, and the shell
    // tells its quote client to leave.
    HWND sync = testsupport::WaitForWindowOf(shell.Id(), "MIVSyncWindow", 5000);
    if (sync) PostMessageA(sync, RegisterWindowMessageA(kSoftwareManagerMessage), 0, 0);
    if (!shell.WaitForExit(15000)) shell.Kill();
    testsupport::WaitUntil([] { return !FindWindowA("QuoteClientStandIn", nullptr); }, 15000);
    return round;
}

// Milliseconds from the start of the bare program to its window on screen; negative on failure.
double StartBareWindow() {
    double start = Now();
    testsupport::ChildProcess bare(testsupport::ProgramFolder() + "BareWindow.exe");
    if (!bare.Started()) return -1;
    double shown = -1;
    while (Now() - start < kWaitMs) {
        if (IsShown(FindWindowOf(bare.Id(), "BareWindow"))) {
            shown = Now() - start;
            break;
        }
        Sleep(1);
    }
    if (HWND window = FindWindowA("BareWindow", nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
    if (!bare.WaitForExit(15000)) bare.Kill();
    return shown;
}

// Points the shell's config\config.xml (secured form) at the simulator.
bool PointAtSimulator(const testsupport::ScratchFolder& program, const testsupport::ScratchFolder& simFolder,
                      const middlewaresim::CMiddlewareSim& sim) {
    std::string plain = simFolder.WriteFile(
        "config.xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KZPQ_NETWORK\"><params index=\"K9JR\">"
                      "<servers>" + sim.Servers() + "</servers></params></block>\n");
    testsupport::ChildProcess pack(testsupport::ProgramFolder() + "SqueezelPack.exe",
                                   "\"" + plain + "\" \"" + program.Path() + "config\\config.xml.data\"");
    DWORD code = 1;
    return pack.WaitForExit(kWaitMs, &code) && code == 0;
}

}  // namespace

int main() {
    InstalledVersion version;
    testsupport::ScratchFolder program("bench-startup");
    testsupport::ScratchFolder simFolder("bench-startup-sim");
    bool laidOut = CopyBuildFolder(program, "face\\");
    for (const std::string& file : testsupport::ShellProgramFiles()) laidOut = program.CopyFromBuild(file) && laidOut;
    for (const char* file : {"SoftwareCenter\\kvrn\\Tavlen.exe", "SoftwareCenter\\kvrn\\Ipcorn.dll"})
        laidOut = program.CopyFromBuild(file) && laidOut;
    middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
    if (!laidOut || !sim.Running() || !PointAtSimulator(program, simFolder, sim)) {
        std::printf("the program folder or the simulator could not be set up\n");
        return 1;
    }

    double bare = -1;
    ShellRound best;
    std::vector<double> bareRounds;
    std::vector<double> shellRounds;
    for (int round = 0; round < kRounds; ++round) {
        double bareRound = StartBareWindow();
        ShellRound shellRound = StartShell(program.Path());
        if (bareRound < 0 || shellRound.main < 0) {
            std::printf("a start failed (bare window %.0f ms, shell main window %.0f ms)\n", bareRound, shellRound.main);
            return 1;
        }
        bareRounds.push_back(bareRound);
        shellRounds.push_back(shellRound.main);
        if (bare < 0 || bareRound < bare) bare = bareRound;
        if (best.main < 0 || shellRound.main < best.main) best = shellRound;
    }
    std::printf("%d rounds each, from process start to the window on screen (bare / shell, ms):", kRounds);
    for (size_t round = 0; round < bareRounds.size(); ++round)
        std::printf(" %.0f/%.0f", bareRounds[round], shellRounds[round]);
    std::printf("\nbest rounds: bare %.1f ms, shell %.1f ms, ratio %.2f\n", bare, best.main, best.main / bare);
    std::printf("  the shell's best round: second half of the start-up begun (sync window) %.1f ms, splash shown\n"
                "  %.1f ms, quote client's window made %.1f ms (the splash then shows the main window)\n",
                best.sync, best.splash, best.client);
    const double bareMedian = Median(bareRounds);
    const double shellMedian = Median(shellRounds);
    std::printf("bare program, one window:  %7.1f ms (median)\n", bareMedian);
    std::printf("shell, main window:        %7.1f ms (median)\n", shellMedian);
    std::printf("ratio (shell / bare): %.2f\n", shellMedian / bareMedian);
    return 0;
}
