#include "PatchInstaller.h"

#include <stdio.h>

#include <files/path_parts.h>
#include <files/xml_read.h>
#include <tinyxml.h>

#include "fw/MessageBox.h"
#include "launch/start_program.h"
#include "update/UpdateHelper.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::string NormaliseListedPath(const std::string& path) {
    std::string normal;
    for (size_t at = 0; at < path.size(); at += files::CharacterWidth(path, at)) {
        // A double-byte character stays as it is: its second byte may look like '\' or a capital.
        if (files::CharacterWidth(path, at) == 2) {
            normal.append(path, at, 2);
            continue;
        }
        char ch = path[at];
        if (ch == '\\') ch = '/';
        if (ch == '/' && (normal.empty() || normal.back() == '/')) continue;
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        normal += ch;
    }
    return normal;
}

CPatchInstaller::CPatchInstaller(const MendrowOptions& options)
    : m_window(nullptr), m_succeeded(0), m_installMutex(nullptr), m_options(options), m_listFound(false) {
    m_stagingFolder = options.source + "/updatetemp";
    m_backupFolder = options.source + "/updatebackup";
}

CPatchInstaller::~CPatchInstaller() {}

void CPatchInstaller::Notify(int code, LPARAM argument) const {
    if (m_window && IsWindow(m_window)) SendMessageA(m_window, WMU_PATCH_NOTIFY, code, argument);
}

void CPatchInstaller::Progress(size_t done, size_t total) const {
    Notify(PATCH_NOTIFY_PROGRESS, total ? static_cast<LPARAM>(done * 100 / total) : 100);
}

void CPatchInstaller::Fail(const std::string& text) const {
    Notify(PATCH_NOTIFY_MESSAGE, reinterpret_cast<LPARAM>(text.c_str()));
}

// The lists that came with the staged files: the update client's (config\update.xml) and the
// software manager's flag file (update.xml at the top). Only what they name is installed, so a
// file left over from another download never reaches the program folder.
void CPatchInstaller::LoadStagedLists() {
    m_listed.clear();
    m_listFound = false;
    for (const char* list : {"/config/update.xml", "/update.xml"}) {
        TiXmlDocument document;
        if (!files::LoadXmlFile(document, (m_stagingFolder + list).c_str())) continue;
        const TiXmlElement* root = document.RootElement();
        if (!root) continue;
        m_listFound = true;
        for (const TiXmlElement* file = root->FirstChildElement("file"); file; file = file->NextSiblingElement("file")) {
            const char* path = file->Attribute("path");
            const char* name = file->Attribute("name");
            if (!name || !*name) continue;
            m_listed.insert(NormaliseListedPath(std::string(path ? path : "") + "/" + name));
        }
    }
    // The update client's marker travels with the files.
    m_listed.insert("config/ready4copy");
}

bool CPatchInstaller::IsListed(const std::string& relative) const {
    return m_listed.count(NormaliseListedPath(relative)) != 0;
}

void CPatchInstaller::Collect() {
    Status("正在检查升级文件 ....");
    m_items.clear();
    LoadStagedLists();
    CollectFolder("");
}

void CPatchInstaller::CollectFolder(const std::string& relative) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((m_stagingFolder + relative + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        // Under the destination such a name is a device (COM1 the serial port): never installed.
        if (files::NamesDevice(name)) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CollectFolder(relative + "/" + name);
            continue;
        }
        if (name == "update.xml") continue;
        if (!IsListed(relative + "/" + name)) continue;
        m_items.push_back(PATCH_ITEM{m_stagingFolder + relative, m_options.destination + relative,
                                     m_backupFolder + relative, name});
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Saves the file an item replaces. A save is written whole under another name first, so a
// saved copy that exists is always complete; a run that resumes keeps the earlier saved copy,
// which holds the file as it was before any installation began.
bool CPatchInstaller::SaveCopy(const PATCH_ITEM& item, bool keepEarlier, DWORD* error) const {
    std::string saved = item.backup + "/" + item.name;
    if (keepEarlier && Exists(saved)) return true;
    std::string partial = saved + ".part";
    if (!CopyFileA((item.destination + "/" + item.name).c_str(), partial.c_str(), FALSE)) {
        *error = GetLastError();
        DeleteFileA(partial.c_str());
        return *error == ERROR_FILE_NOT_FOUND;   // a new file has nothing to save
    }
    if (!MoveFileExA(partial.c_str(), saved.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *error = GetLastError();
        return false;
    }
    return true;
}

void CPatchInstaller::RollBack(size_t from, size_t total) {
    for (size_t k = from + 1; k-- > 0;) {
        const PATCH_ITEM& item = m_items[k];
        std::string saved = item.backup + "/" + item.name;
        if (Exists(saved)) CopyFileA(saved.c_str(), (item.destination + "/" + item.name).c_str(), FALSE);
        Progress(k, total);
    }
}

void CPatchInstaller::Install() {
    Status("正在安装升级文件 ....");
    std::string failure;
    // Nothing staged, or no list saying what is: nothing is installed and no version recorded.
    if (!Exists(m_stagingFolder) || !m_listFound) failure = "升级文件未下载完全，无法进行安装。";

    // An installation cut short left its journal: the saved copies from that run are the files
    // as they were, and this run completes it over them (or puts them back when it fails).
    bool resume = Exists(JournalPath());
    size_t total = m_items.size();
    if (failure.empty() && total > 0) {
        CUpdateHelper::CheckPath(m_backupFolder.c_str());
        FILE* journal = fopen(JournalPath().c_str(), "wb");
        if (journal) {
            fputs("installing\r\n", journal);
            fclose(journal);
        } else {
            failure = "无法写入备份目录。";
        }
    }
    for (size_t i = 0; failure.empty() && i < total; ++i) {
        const PATCH_ITEM& item = m_items[i];
        CUpdateHelper::CheckPath(item.destination.c_str());
        CUpdateHelper::CheckPath(item.backup.c_str());
        DWORD error = 0;
        bool ok = SaveCopy(item, resume, &error);
        if (ok && !CopyFileA((item.source + "/" + item.name).c_str(), (item.destination + "/" + item.name).c_str(),
                             FALSE)) {
            error = GetLastError();
            ok = false;
        }
        if (!ok) {
            char reason[64];
            if (error == ERROR_DISK_FULL)
                snprintf(reason, sizeof reason, "磁盘空间不足。");
            else
                snprintf(reason, sizeof reason, "错误号:%lu", static_cast<unsigned long>(error));
            char message[1024];
            snprintf(message, sizeof message, "在安装\"%s\"是出错\r\n错误原因：%s",
                     (item.destination + "/" + item.name).c_str(), reason);
            Fail(message);
            Status("正在执行回滚操作 ....");
            // A resumed run may have replaced any item in the run before: put back all of them.
            RollBack(resume ? total - 1 : i, total);
            DeleteFileA(JournalPath().c_str());
            failure = "rolled back";
            break;
        }
        Progress(i + 1, total);
    }

    if (failure.empty()) {
        CUpdateHelper::CheckPath(m_options.destination.c_str());
        std::string followUp = m_options.followUp.empty() ? ReadAutorun() : m_options.followUp;
        Status("正在删除临时文件 ....");
        // The journal goes first: from here a restart finds either the staged files again (and
        // installs them once more) or nothing to install.
        DeleteFileA(JournalPath().c_str());
        CUpdateHelper::RemoveDir(m_stagingFolder.c_str());
        CUpdateHelper::RemoveDir(m_backupFolder.c_str());
        WriteDisplayVersion();
        m_succeeded = 1;
        m_options.followUp = followUp;
    } else if (failure != "rolled back") {
        Fail(failure);
    }
    if (m_installMutex) {
        CloseHandle(m_installMutex);
        m_installMutex = nullptr;
    }
    if (m_succeeded) StartFollowUpProgram(m_options.followUp);
}

std::string CPatchInstaller::ReadAutorun() const {
    TiXmlDocument document;
    if (!files::LoadXmlFile(document, (m_options.source + "/updatetemp/update.xml").c_str())) return std::string();
    const TiXmlElement* root = document.RootElement();
    const char* autorun = root ? root->Attribute("autorun") : nullptr;
    return autorun ? autorun : "";
}

bool CPatchInstaller::StartFollowUpProgram(const std::string& program) const {
    if (!m_options.followUpOn || program.empty()) return false;
    // The program comes from a downloaded list: it is started only as a program under the
    // destination, by its full path, with its arguments after the quoted path.
    std::string executable = program, arguments;
    if (!program.empty() && program[0] == '"') {
        size_t close = program.find('"', 1);
        if (close == std::string::npos) return false;
        executable = program.substr(1, close - 1);
        arguments = program.substr(close + 1);
    } else {
        std::string lower = NormaliseListedPath(program);
        size_t exe = lower.find(".exe");
        while (exe != std::string::npos && exe + 4 < program.size() && program[exe + 4] != ' ')
            exe = lower.find(".exe", exe + 1);
        if (exe != std::string::npos) {
            executable = program.substr(0, exe + 4);
            arguments = program.substr(exe + 4);
        } else {
            size_t space = program.find(' ');
            if (space != std::string::npos) {
                executable = program.substr(0, space);
                arguments = program.substr(space);
            }
        }
    }
    if (!files::IsContainedRelativePath(executable)) return false;
    std::string path = m_options.destination + "\\" + executable;
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    PROCESS_INFORMATION process = {};
    if (!launch::StartProgram(path, "\"" + path + "\"" + arguments, m_options.destination.c_str(), SW_SHOWNORMAL,
                              &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void CPatchInstaller::WriteDisplayVersion() const {
    if (m_options.version.empty()) return;
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + m_options.registryLocation;
    HKEY opened = nullptr;
    LONG code = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &opened);
    if (code != ERROR_SUCCESS) return ShowFatalError("RegOpenKeyEx", code);
    code = RegSetValueExA(opened, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_options.version.c_str()),
                          static_cast<DWORD>(m_options.version.size() + 1));
    RegCloseKey(opened);
    if (code != ERROR_SUCCESS) ShowFatalError("RegSetValueEx", code);
}

void CPatchInstaller::ShowFatalError(const char* function, LONG code) const {
    char* system = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&system),
                   0, nullptr);
    char text[1024];
    snprintf(text, sizeof text, "%s failed with error %ld: %s", function, static_cast<long>(code), system ? system : "");
    if (system) LocalFree(system);
    FwMessageBox(nullptr, text, "Error", MB_OK);
    ExitProcess(static_cast<UINT>(code));
}
