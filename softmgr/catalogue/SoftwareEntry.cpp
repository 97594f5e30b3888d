/*
 * Implements CSoftwareEntry's registry, version and process side. The program's uninstall key
 * (DisplayVersion, then InstallLocation or UninstallString) tells whether, where and in which
 * version the program is installed. Every version comparison goes through Differ, which compares
 * dotted parts as integers and only when both sides have the same number of parts. ComputeState,
 * GetUpgradeLevel and Run each take one snapshot of the record through Info(), so a record
 * replaced meanwhile on another thread cannot mix into them.
 */
#include "SoftwareEntry.h"

#include <tlhelp32.h>

#include <cstdlib>
#include <vector>

#include "ManagerLog.h"
#include "PathFunctions.h"
#include "files/existing_file.h"
#include "files/path_parts.h"
#include "fw/String.h"
#include "launch/start_program.h"
#include "update/UpdateHelper.h"

namespace {

// The program's regKey is appended to this path under HKEY_LOCAL_MACHINE.
const char kUninstallRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The uninstall key of the program, the 32-bit view first.
HKEY OpenUninstallKey(const std::string& regKey) {
    const std::string path = kUninstallRoot + regKey;
    HKEY key = nullptr;
    // The first view that opens wins; the caller closes the key it gets, and null means neither
    // view has it.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) return key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) return key;
    return nullptr;
}

bool ReadValue(HKEY key, const char* name, std::string* value) {
    char buffer[260] = {};
    // One byte is held back, so a terminator always fits after the longest value read.
    DWORD type = 0, size = sizeof(buffer) - 1;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) return false;
    // Only string values count; a DWORD or binary value leaves the output untouched.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The size returned counts bytes and may include the stored terminator; it is clamped so the
    // index stays inside the buffer.
    buffer[size < sizeof(buffer) ? size : sizeof(buffer) - 1] = '\0';
    *value = buffer;
    return true;
}

// Position (1-based) of the first differing part and which side is larger there.
struct VersionDifference {
    // When this is false, position and publishedLarger are left at their defaults.
    bool sameCount = false;
    int position = 0;         // 0: no part differs
    bool publishedLarger = false;
};

// Parts go through atoi, so a non-numeric part reads as 0. For example, Differ("1.2.3", "1.3.0")
// finds equal counts and 2 against 3 at part 2, giving position 2 with publishedLarger true.
// Differ("1.2", "1.2.0") stops at the count check.
VersionDifference Differ(const std::string& installed, const std::string& published) {
    std::vector<CString> a, b;
    CUpdateHelper::SplitParam(installed.c_str(), a, '.');
    CUpdateHelper::SplitParam(published.c_str(), b, '.');
    VersionDifference difference;
    difference.sameCount = a.size() == b.size();
    if (!difference.sameCount) return difference;
    for (size_t i = 0; i < a.size(); ++i) {
        int x = atoi(a[i].GetString()), y = atoi(b[i].GetString());
        if (x != y) {
            difference.position = static_cast<int>(i) + 1;
            difference.publishedLarger = y > x;
            break;
        }
    }
    return difference;
}

}  // namespace

std::string CSoftwareEntry::ReadDisplayVersion() {
    // The result is also cached in localVersion, and an empty read clears it.
    localVersion = ReadDisplayVersion(*Info());
    return localVersion;
}

std::string CSoftwareEntry::ReadDisplayVersion(const SoftwareInfo& record) {
    std::string value;
    if (HKEY key = OpenUninstallKey(record.regKey)) {
        ReadValue(key, "DisplayVersion", &value);
        RegCloseKey(key);
    }
    return value;
}

std::string CSoftwareEntry::ReadInstallLocation(const SoftwareInfo& record) {
    std::string value;
    if (HKEY key = OpenUninstallKey(record.regKey)) {
        // UninstallString is used only when InstallLocation is missing or not a string.
        if (!ReadValue(key, "InstallLocation", &value)) ReadValue(key, "UninstallString", &value);
        RegCloseKey(key);
    }
    return files::IsAbsoluteFolder(value) ? value : std::string();
}

int CSoftwareEntry::ComputeState() {
    const auto info = Info();
    const std::string folder = ReadInstallLocation();
    // Only a program inside the install folder is the catalogue's (a sub-folder's is).
    if (folder.empty() || !files::IsContainedRelativePath(info->exe) || !files::IsExistingFile(JoinPath(folder, info->exe)))
        return STATE_NOT_INSTALLED;
    const std::string installed = ReadDisplayVersion();
    // A program whose files are present but whose DisplayVersion is empty counts as outdated.
    if (installed.empty()) return STATE_NEWER_PUBLISHED;
    return CompareVersion(installed, info->version);
}

int CSoftwareEntry::CompareVersion(const std::string& installed, const std::string& published) {
    VersionDifference difference = Differ(installed, published);
    // Differing part counts count as outdated, so "1.2" against "1.2.0" gives
    // STATE_NEWER_PUBLISHED.
    if (!difference.sameCount) return STATE_NEWER_PUBLISHED;
    return difference.position && difference.publishedLarger ? STATE_NEWER_PUBLISHED : STATE_CURRENT;
}

bool CSoftwareEntry::IsBelowVersion(const std::string& installed, const std::string& minimum) {
    // An empty minimum is never above anything; an empty installed version is below any non-empty
    // minimum.
    if (minimum.empty()) return false;
    if (installed.empty()) return true;
    VersionDifference difference = Differ(installed, minimum);
    if (!difference.sameCount) return true;
    return difference.position && difference.publishedLarger;
}

bool CSoftwareEntry::IsNotNewerThan(const std::string& installed, const std::string& published) {
    VersionDifference difference = Differ(installed, published);
    // The result is true for equal versions and for differing part counts.
    return !(difference.sameCount && difference.position && !difference.publishedLarger);
}

int CSoftwareEntry::GetUpgradeLevel() {
    // Example: installed "2.1.0" and published "2.3.0" differ first at part 2, so 2 is returned;
    // equal versions fall through to 4.
    if (ReadInstallLocation().empty()) return 0;
    VersionDifference difference = Differ(ReadDisplayVersion(), Info()->version);
    if (!difference.sameCount) return 0;
    if (difference.position && difference.publishedLarger) return difference.position;
    return 4;
}

DWORD CSoftwareEntry::FindRunningProcess(const SoftwareInfo& record) {
    // Only the file-name part is matched against the snapshot's image names.
    const std::string file = files::NamePart(record.exe);
    // A name for a device names no program of the folder, so no process counts as it.
    if (file.empty() || files::HasDeviceStep(record.exe)) return 0;
    // The registry may keep the folder with or without its separator.
    const std::string installed = files::WithClosingSeparator(ReadInstallLocation(record));
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    DWORD found = 0;
    PROCESSENTRY32 process;
    process.dwSize = sizeof process;
    // The loop stops at the first process whose folder matches.
    for (BOOL more = Process32First(snapshot, &process); more && !found; more = Process32Next(snapshot, &process)) {
        if (lstrcmpiA(process.szExeFile, file.c_str()) != 0) continue;
        // Processes that cannot be opened with these rights are passed over.
        HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process.th32ProcessID);
        if (!handle) continue;
        char path[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (QueryFullProcessImageNameA(handle, 0, path, &size)) {
            const std::string running = files::FolderPart(std::string(path, size));
            // The running image's folder must equal the install folder, ignoring case; the length
            // check first rejects folders that differ in size.
            if (running.size() == installed.size() && lstrcmpiA(running.c_str(), installed.c_str()) == 0)
                found = process.th32ProcessID;
        }
        CloseHandle(handle);
    }
    CloseHandle(snapshot);
    return found;
}

int CSoftwareEntry::Run() {
    const auto info = Info();
    const std::string folder = ReadInstallLocation();
    // Without an install folder the joined path would be the program's name at the drive's root.
    const std::string path = folder.empty() ? info->exe : JoinPath(folder, info->exe);
    PROCESS_INFORMATION process = {};
    // The catalogue names a program inside the install folder: a name that leaves it starts some
    // other program, and a name for a device would open the device (a serial port, the console).
    const bool started = !folder.empty() && files::IsContainedRelativePath(info->exe) &&
        launch::StartProgram(path, "\"" + path + "\"", folder.c_str(), SW_SHOWNORMAL, &process);
    if (started) {
        // Both handles are released at once; the started program is not waited for.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    ManagerLog(MLOG_INFO, started ? "操作[运行]软件[%d:%s] %s成功." : "操作[运行]软件[%d:%s] %s失败.", id, info->name.c_str(),
               path.c_str());
    return started ? 0 : 1;
}

