/*
 * Runs the patch installer inside the test process against scratch folders and reads the results
 * back for comparison. Installation owns a program folder and, in the software manager's form, a
 * separate download folder. Stage writes the staged files and their list into one of them, and Run
 * builds the installer's arguments, hands it a Seam and a message-only window, then calls Collect
 * and Install. Seam counts copies, records flushes and steps, and throws Cut at the chosen step;
 * Run catches Cut, so the files stay as the cut left them. ProgramTree walks a folder into a Tree,
 * which Describe turns into text.
 */
#include "mendrow_runs.h"

#include "MendrowOptions.h"
#include "PatchInstaller.h"
#include "files/path_parts.h"
#include "testsupport/Files.h"
#include "update/InstallJournal.h"

namespace mendrowtest {

namespace {

const char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Drops the closing '\' that Program() and Source() carry, because the installer's arguments name
// folders without it.
std::string WithoutSeparator(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

void List(const std::string& folder, const std::string& relative, Tree& tree) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + relative + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        // The installer's own two folders are skipped only at the top, where relative is empty, so
        // deeper folders with those names are still listed.
        if (name == "." || name == ".." || (relative.empty() && (name == "updatetemp" || name == "updatebackup")))
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A folder is keyed with its closing '\' and the value "(folder)", so empty folders
            // show up and cannot share a key with a file.
            tree[relative + name + "\\"] = "(folder)";
            List(folder, relative + name + "\\", tree);
        } else {
            tree[relative + name] = testsupport::ReadWholeFile(folder + relative + name);
        }
    } while (FindNextFileA(search, &found));
    // The search handle is closed only when FindFirstFileA succeeded; a folder that cannot be
    // searched adds no entries.
    FindClose(search);
}

// An installer whose registry failure ends the run, as the end of the process would, and is kept.
class RecordingInstaller : public CPatchInstaller {
public:
    explicit RecordingInstaller(const MendrowOptions& options) : CPatchInstaller(options) {}
    mutable std::string fatal;

protected:
    // Keeps the failure as text, for example "RegOpenKeyEx failed with error 2", then throws Cut
    // so Run ends where the process would. The field is mutable because this override is const.
    void ShowFatalError(const char* function, LONG code) const override {
        fatal = std::string(function) + " failed with error " + std::to_string(code);
        throw Cut{"process ended"};
    }
};

// A window of the test's thread in the place of Mendrow's: the texts of the boxes the installer asks
// it to show, which the installer sends from the same thread.
class MessageWindow {
public:
    explicit MessageWindow(std::vector<std::string>* messages) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "MendrowRunsMessages";
        RegisterClassA(&windowClass);
        m_window = CreateWindowA("MendrowRunsMessages", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance,
                                 nullptr);
        // The vector's address goes into the window's user data so the static Proc can reach it.
        // Proc checks for null, because messages may arrive before this call.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(messages));
    }
    ~MessageWindow() { DestroyWindow(m_window); }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND Handle() const { return m_window; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* messages = reinterpret_cast<std::vector<std::string>*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // The text is read straight from lParam because the installer sends from this same thread,
        // before the send returns.
        if (message == WMU_PATCH_NOTIFY && wParam == PATCH_NOTIFY_MESSAGE && messages) {
            messages->push_back(reinterpret_cast<const char*>(lParam));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_window;
};

}  // namespace

DWORD Seam::FlushError(const std::string& path) {
    flushed.push_back(path);
    // Every flush asked for is recorded. It fails only when a test has set flushFails and that
    // function picks this path.
    return flushFails && flushFails(path) ? flushError : 0;
}

DWORD Seam::CopyError(const std::string& from, const std::string& to) {
    // Every copy counts, whether or not it fails, so the first copy reaches fails with n = 1.
    ++copies;
    if (!fails || !fails(copies, from, to)) return 0;
    // A disk that fills leaves the copy cut short.
    if (error == ERROR_DISK_FULL) testsupport::WriteWholeFile(to, "");
    return error;
}

void Seam::AtStep(const char* step) {
    steps.push_back(step);
    if (onStep) onStep(step);
    // The step is recorded and onStep runs before the cut. With cutAt 3, the third step throws;
    // with 0, steps.size() is never 0 here, so no step throws.
    if (steps.size() == cutAt) throw Cut{step};
}

// Copy selectors for Seam::fails, chosen by whether the source path lies under the staging or the
// backup folder.
bool FromStaging(size_t, const std::string& from, const std::string&) { return from.find("updatetemp") != std::string::npos; }
bool FromBackup(size_t, const std::string& from, const std::string&) { return from.find("updatebackup") != std::string::npos; }

Tree ProgramTree(const std::string& folder) {
    Tree tree;
    List(folder, "", tree);
    return tree;
}

std::string ListedFile(const std::string& relative) {
    const std::string name = files::NamePart(relative);
    return "<file name=\"" + name + "\" path=\"" + files::FolderPart(relative) +
           "\" checksum=\"force\" size=\"1\" servername=\"" + name + "\" serverpath=\"\" compressed=\"0\"/>\r\n";
}

std::string Describe(const Tree& tree) {
    std::string text;
    for (const auto& entry : tree) text += entry.first + "=" + entry.second + "; ";
    return text;
}

Installation::Installation(Form form, const std::string& version) : m_form(form), m_version(version) {
    if (m_version.empty()) return;
    static int made = 0;
    // The process id and a counter kept per process give each Installation its own key. A failed
    // create is ignored, and DisplayVersion then reports "(none)".
    m_registryLocation = "TavlenMendrowRuns-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, (kUninstall + m_registryLocation).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}

Installation::~Installation() { DropRegistryKey(); }

const std::string& Installation::Source() const { return m_form == kUpdateClient ? m_program.Path() : m_download.Path(); }

void Installation::Write(const std::string& relative, const std::string& content) const {
    m_program.WriteFile(relative, content);
}

void Installation::Stage(const std::vector<StagedFile>& files) const {
    const testsupport::ScratchFolder& source = m_form == kUpdateClient ? m_program : m_download;
    // The staging folder is emptied first, so files from an earlier Stage cannot linger.
    testsupport::RemoveTree(Source() + "updatetemp\\");
    std::string listed;
    for (const StagedFile& file : files) {
        source.WriteFile("updatetemp\\" + file.relative, file.content);
        listed += ListedFile(file.relative);
    }
    const std::string list =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"2.0.0\">\r\n" + listed + "</files>\r\n";
    if (m_form == kSoftwareManager) {
        source.WriteFile("updatetemp\\update.xml", list);
        return;
    }
    source.WriteFile("updatetemp\\config\\update.xml", list);
    // The marker is written after the list, the order in which the update client leaves a finished
    // download.
    source.WriteFile("updatetemp\\config\\ready4copy", "");
}

int Installation::Run(CInstallSeam* seam) {
    std::vector<std::string> arguments;
    if (m_form == kSoftwareManager)
        arguments = {"-source", WithoutSeparator(Source()), "-dest", WithoutSeparator(Program())};
    if (!m_version.empty()) arguments.insert(arguments.end(), {"-regloc", m_registryLocation, "-version", m_version});
    RecordingInstaller installer(ParseMendrowArguments(arguments, WithoutSeparator(Program())));
    installer.m_seam = seam;
    MessageWindow window(&messages);
    installer.m_window = window.Handle();
    try {
        installer.Collect();
        // A Cut thrown from Collect or Install lands in the catch, so neither the installer nor
        // the test goes on past it.
        installer.Install();
    } catch (const Cut&) {
    }
    if (!installer.fatal.empty()) fatals.push_back(installer.fatal);
    return installer.m_succeeded;
}

void Installation::Settle() {
    // At most three starts. For example, a run that leaves the journal waiting and a second run
    // that settles it stop the loop after two.
    for (int start = 0; start < 3 && (Unsettled() || (m_form == kUpdateClient && MarkerStands())); ++start) Run();
}

bool Installation::Has(const std::string& relative) const { return testsupport::FileExists(Program() + relative); }

bool Installation::ReadOnly(const std::string& relative) const {
    const DWORD attributes = GetFileAttributesA((Program() + relative).c_str());
    // INVALID_FILE_ATTRIBUTES is checked first because all its bits are set, READONLY included.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool Installation::MarkerStands() const { return testsupport::FileExists(Source() + "updatetemp\\config\\ready4copy"); }

bool Installation::Unsettled() const { return InstallationUnsettled(WithoutSeparator(Source())); }

std::string Installation::DisplayVersion() const {
    char value[64] = {};
    // A value longer than 64 bytes makes RegGetValueA fail, which reports "(none)".
    DWORD size = sizeof value;
    if (m_registryLocation.empty() ||
        RegGetValueA(HKEY_LOCAL_MACHINE, (kUninstall + m_registryLocation).c_str(), "DisplayVersion", RRF_RT_REG_SZ,
                     nullptr, value, &size) != ERROR_SUCCESS)
        return "(none)";
    return value;
}

void Installation::DropRegistryKey() const {
    if (!m_registryLocation.empty()) RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstall + m_registryLocation).c_str());
}

}  // namespace mendrowtest
