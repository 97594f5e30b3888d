#include "PatchInstaller.h"

#include <stdio.h>

#include <iterator>

#include <files/held_file.h>
#include <files/path_parts.h>
#include <files/xml_read.h>
#include <tinyxml.h>

#include "fw/MessageBox.h"
#include "launch/start_program.h"
#include "update/UpdateHelper.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The staging's marker: while it stands, the update client starts the installer again.
const char kMarker[] = "config/ready4copy";
// The lists that say what is staged: the update client's and the software manager's.
const char* const kLists[] = {"config/update.xml", "update.xml"};

// What a removal left behind: the first path that stayed and the system's reason.
struct Leftover {
    std::string path;
    DWORD error = 0;
};

bool Stayed(Leftover* left, const std::string& path, DWORD error) {
    if (left->path.empty()) {
        left->path = path;
        left->error = error;
    }
    return false;
}

bool RemoveFolder(const std::string& folder, Leftover* left);

// Removes everything under folder + relative but the files at the kept paths (in the form of
// NormaliseListedPath) and the folders that lead to them. A file another program holds is waited
// for a moment and a read-only one cleared; false when anything else stayed, *left naming it.
bool RemoveAllBut(const std::string& folder, const std::string& relative, const std::set<std::string>& kept,
                  Leftover* left) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + relative + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;   // a folder that is not there leaves nothing
    bool whole = true;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string child = relative + "/" + name;
        const std::string path = folder + child;
        const std::string normal = NormaliseListedPath(child);
        if (kept.count(normal)) continue;
        const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A link to a folder goes as a link: what it points to is not ours to empty.
        const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        bool leadsToKept = false;
        for (const std::string& keptPath : kept)
            leadsToKept = leadsToKept || keptPath.compare(0, normal.size() + 1, normal + "/") == 0;
        bool gone = true;
        if (folderEntry && !link && leadsToKept)
            gone = RemoveAllBut(folder, child, kept, left);
        else if (folderEntry && !link)
            gone = RemoveFolder(path, left);
        else if (folderEntry)
            gone = RemoveDirectoryA(path.c_str()) || Stayed(left, path, GetLastError());
        else
            gone = files::RemoveFileWaiting(path.c_str()) || Stayed(left, path, GetLastError());
        whole = whole && gone;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return whole;
}

// Removes the folder with everything in it; false when anything stayed, *left naming it.
bool RemoveFolder(const std::string& folder, Leftover* left) {
    const bool emptied = RemoveAllBut(folder, "", std::set<std::string>(), left);
    if (RemoveDirectoryA(folder.c_str()) || !Exists(folder)) return emptied;
    return Stayed(left, folder, GetLastError());
}

// Gives the file the read-only attribute or takes it away; the other attributes stay.
bool SetReadOnly(const std::string& path, bool readOnly) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    return wanted == attributes || SetFileAttributesA(path.c_str(), wanted);
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Puts the bytes of a file just written on the disk; the system's error, 0 when they are there. A
// copy keeps its source's read-only attribute, which a file opened for writing must not have: it
// goes for the flush and comes back.
DWORD FlushToDisk(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return GetLastError();
    DWORD error = ERROR_SUCCESS;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
    } else {
        if (!FlushFileBuffers(file)) error = GetLastError();
        if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
    }
    if (readOnly && !SetFileAttributesA(path.c_str(), attributes) && error == ERROR_SUCCESS) error = GetLastError();
    return error;
}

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
    : m_window(nullptr), m_succeeded(0), m_installMutex(nullptr), m_seam(nullptr), m_options(options),
      m_listFound(false), m_stagedFiles(0) {
    m_stagingFolder = options.source + "/updatetemp";
    m_backupFolder = options.source + "/" + kInstallBackupFolder;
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

void CPatchInstaller::ShowCopyFailure(const std::string& path, DWORD error) const {
    char reason[64];
    if (error == ERROR_DISK_FULL)
        snprintf(reason, sizeof reason, "磁盘空间不足。");
    else
        snprintf(reason, sizeof reason, "错误号:%lu", static_cast<unsigned long>(error));
    char message[1024];
    snprintf(message, sizeof message, "在安装\"%s\"是出错\r\n错误原因：%s", path.c_str(), reason);
    Fail(message);
}

void CPatchInstaller::AtStep(const char* step) const {
    if (m_seam) m_seam->AtStep(step);
}

// Copies the file and puts the copy on the disk: the journal line that follows a copy (its record
// as saved, the next file's, "installed", the journal's removal after a rollback) vouches for its
// bytes, and after a power cut they must be there.
bool CPatchInstaller::CopyOver(const std::string& from, const std::string& to, DWORD* error) const {
    *error = m_seam ? m_seam->CopyError(from, to) : 0;
    if (*error == 0 && !CopyFileA(from.c_str(), to.c_str(), FALSE)) *error = GetLastError();
    if (*error == 0 && m_seam) *error = m_seam->FlushError(to);
    if (*error == 0) *error = FlushToDisk(to);
    return *error == 0;
}

// The lists that came with the staged files: the update client's (config\update.xml) and the
// software manager's flag file (update.xml at the top). Only what they name is installed, so a
// file left over from another download never reaches the program folder.
void CPatchInstaller::LoadStagedLists() {
    m_listed.clear();
    m_listFound = false;
    for (const char* list : kLists) {
        TiXmlDocument document;
        if (!files::LoadXmlFile(document, (m_stagingFolder + "/" + list).c_str())) continue;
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
    m_listed.insert(kMarker);
}

bool CPatchInstaller::IsListed(const std::string& relative) const {
    return m_listed.count(NormaliseListedPath(relative)) != 0;
}

void CPatchInstaller::Collect() {
    Status("正在检查升级文件 ....");
    m_items.clear();
    m_stagedFiles = 0;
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
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Under the destination such a name is a device (COM1 the serial port): never installed.
            if (!files::NamesDevice(name)) CollectFolder(relative + "/" + name);
            continue;
        }
        ++m_stagedFiles;
        if (files::NamesDevice(name)) continue;
        if (name == "update.xml") continue;
        if (!IsListed(relative + "/" + name)) continue;
        m_items.push_back(PATCH_ITEM{m_stagingFolder + relative, m_options.destination + relative,
                                     m_backupFolder + relative, name, (relative + "/" + name).substr(1)});
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// What a clean-up cut short leaves once the lists are gone: every file was installed, and only the
// marker is left to remove.
bool CPatchInstaller::OnlyTheMarkerIsStaged() const {
    return !m_listFound && m_stagedFiles == 1 && Exists(m_stagingFolder + "/" + kMarker);
}

// Creates the folders of the item's destination that are missing, each recorded first, so that
// undoing the installation removes them again.
bool CPatchInstaller::MakeFolders(CInstallJournal& journal, const PATCH_ITEM& item, DWORD* error) const {
    CUpdateHelper::CheckPath(m_options.destination.c_str());
    std::string relative;
    for (const std::string& step : files::Steps(files::FolderPart(item.relative))) {
        if (step.empty()) continue;
        relative += (relative.empty() ? "" : "/") + step;
        const std::string folder = m_options.destination + "/" + relative;
        if (Exists(folder)) continue;
        if (!journal.Add(CInstallJournal::FOLDER, relative) ||
            (!CreateDirectoryA(folder.c_str(), nullptr) && !Exists(folder))) {
            *error = GetLastError();
            return false;
        }
    }
    return true;
}

// Saves the file an item replaces, or records that there is none. A save is written whole under
// another name first, so a saved copy that exists is always complete; every one in the backup
// folder is this installation's, which began with an empty folder, so a run that resumes keeps it.
bool CPatchInstaller::SaveCopy(CInstallJournal& journal, const PATCH_ITEM& item, bool resume, DWORD* error) const {
    const std::string saved = item.backup + "/" + item.name;
    const std::string target = item.destination + "/" + item.name;
    bool recorded = true;
    if (resume && journal.Has(CInstallJournal::CREATED, item.relative)) {
        // installed by the run before, over nothing
    } else if (resume && Exists(saved)) {
        // Flushed before it took its name, by the run that saved it.
        recorded = journal.Add(CInstallJournal::SAVED, item.relative);
    } else if (!Exists(target)) {
        recorded = journal.Add(CInstallJournal::CREATED, item.relative);
    } else {
        // A copy of a read-only file is read-only too: one that a cut left goes before it is written.
        const std::string partial = saved + ".part";
        if (!files::RemoveFileWaiting(partial.c_str())) {
            *error = GetLastError();
            return false;
        }
        if (!CopyOver(target, partial, error)) {
            files::RemoveFileWaiting(partial.c_str());
            return false;
        }
        // A saved copy never keeps the attribute, so that it can always be removed: the journal
        // keeps it for the file. Its new name reaches the disk before the line that vouches for it.
        recorded = SetReadOnly(partial, false) &&
                   MoveFileExA(partial.c_str(), saved.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
                   journal.Add(CInstallJournal::SAVED, item.relative);
    }
    if (!recorded) *error = GetLastError();
    return recorded;
}

// Writes the staged file over the program file. The system refuses to write over a read-only
// file: the attribute goes for the copy and comes back after it, and the journal holds it
// meanwhile for a run that resumes or undoes this one.
bool CPatchInstaller::Replace(CInstallJournal& journal, const PATCH_ITEM& item, DWORD* error) const {
    const std::string target = item.destination + "/" + item.name;
    const bool readOnly = journal.Has(CInstallJournal::READONLY, item.relative) || IsReadOnly(target);
    if (readOnly) {
        if (!journal.Add(CInstallJournal::READONLY, item.relative) || !SetReadOnly(target, false)) {
            *error = GetLastError();
            return false;
        }
        AtStep("read-only cleared");
    }
    if (!CopyOver(item.source + "/" + item.name, target, error)) return false;
    if (!readOnly) return true;
    AtStep("read-only file replaced");
    if (!SetReadOnly(target, true)) {
        *error = GetLastError();
        return false;
    }
    return true;
}

// Puts back what the journal records, last first: saved files are copied back with the attribute
// they had, created files and folders removed. Every file is checked; when one cannot be put back
// the journal and the saved copies stay, so that the next run finishes the rollback before
// anything else.
bool CPatchInstaller::RollBack(CInstallJournal& journal) {
    const std::vector<CInstallJournal::Record> records = journal.Records();
    size_t left = 0;
    for (const CInstallJournal::Record& record : records)
        left += record.kind == CInstallJournal::SAVED || record.kind == CInstallJournal::CREATED;
    const size_t total = left > m_items.size() ? left : m_items.size();
    Progress(left, total);
    bool allBack = true;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const std::string target = m_options.destination + "/" + record->relative;
        if (record->kind == CInstallJournal::FOLDER) {
            RemoveDirectoryA(target.c_str());   // only when empty: what else is in it stays
            continue;
        }
        if (record->kind == CInstallJournal::READONLY) continue;   // given back with the saved copy
        DWORD error = 0;
        bool back = true;
        if (record->kind == CInstallJournal::CREATED) {
            back = files::RemoveFileWaiting(target.c_str());
            if (!back) error = GetLastError();
        } else {
            const std::string saved = m_backupFolder + "/" + record->relative;
            // An earlier build's saved copy kept the attribute itself.
            const bool readOnly = journal.Has(CInstallJournal::READONLY, record->relative) || IsReadOnly(saved);
            back = (!Exists(target) || SetReadOnly(target, false)) && CopyOver(saved, target, &error) &&
                   SetReadOnly(target, readOnly);
            if (!back && error == 0) error = GetLastError();
        }
        if (!back && allBack) ShowCopyFailure(target, error);
        allBack = allBack && back;
        AtStep("file put back");
        Progress(--left, total);
    }
    if (!allBack) return false;
    // The journal goes, or is marked finished, before the saved copies: a journal that says
    // "rolling back" always names saved copies that are there.
    if (!journal.Finish()) {
        ShowCopyFailure(JournalPath(), GetLastError());
        return false;
    }
    AtStep("rollback recorded as done");
    // A saved copy that stays is refused by the next fresh start, never taken for one of its own.
    Leftover stayed;
    RemoveFolder(m_backupFolder, &stayed);
    AtStep("saved copies removed");
    return true;
}

// A file that the journal says the run cut short saved or created, and that is no longer staged:
// the run that resumes must install exactly the files of that one. Empty when there is none.
std::string CPatchInstaller::RecordedButNotStaged(const CInstallJournal& journal) const {
    std::set<std::string> staged;
    for (const PATCH_ITEM& item : m_items) staged.insert(NormaliseListedPath(item.relative));
    for (const CInstallJournal::Record& record : journal.Records()) {
        if (record.kind != CInstallJournal::SAVED && record.kind != CInstallJournal::CREATED) continue;
        if (!staged.count(NormaliseListedPath(record.relative))) return record.relative;
    }
    return std::string();
}

bool CPatchInstaller::CopyItems(CInstallJournal& journal, bool resume) {
    // On the first failure the user is told and every file recorded is put back.
    auto undo = [&](const std::string& path, DWORD error) {
        ShowCopyFailure(path, error);
        Status("正在执行回滚操作 ....");
        // Should this line not be written, the rollback still runs; a cut during it then
        // leaves the journal of an installation, which the next run resumes or undoes.
        journal.Enter(CInstallJournal::ROLLING_BACK);
        AtStep("rollback begun");
        RollBack(journal);
        return false;
    };
    if (resume) {
        const std::string missing = RecordedButNotStaged(journal);
        if (!missing.empty()) return undo(m_options.destination + "/" + missing, ERROR_FILE_NOT_FOUND);
    }
    const size_t total = m_items.size();
    if (total == 0) return true;
    if (!resume) {
        // Saved copies left by an earlier update are not the files this one replaces: the
        // installation starts from an empty backup folder, or not at all.
        Leftover stayed;
        if (!RemoveFolder(m_backupFolder, &stayed)) {
            ShowCopyFailure(stayed.path, stayed.error);
            return false;
        }
        AtStep("backup emptied");
        CUpdateHelper::CheckPath(m_backupFolder.c_str());
        if (!journal.Begin()) {
            Fail("无法写入备份目录。");
            return false;
        }
        AtStep("journal begun");
    }
    for (size_t i = 0; i < total; ++i) {
        const PATCH_ITEM& item = m_items[i];
        const std::string target = item.destination + "/" + item.name;
        CUpdateHelper::CheckPath(item.backup.c_str());
        DWORD error = 0;
        if (!MakeFolders(journal, item, &error) || !SaveCopy(journal, item, resume, &error)) return undo(target, error);
        AtStep("file saved");
        if (!Replace(journal, item, &error)) return undo(target, error);
        AtStep("file installed");
        Progress(i + 1, total);
    }
    // Every file is in place: from this line on the installation is finished, never undone.
    if (!journal.Enter(CInstallJournal::INSTALLED)) return undo(JournalPath(), GetLastError());
    AtStep("installation recorded");
    return true;
}

// Every file is installed. The version is recorded while the journal still brings the installer
// back; then the journal is settled, and only then do the saved copies go and, when the staging
// vouches for what it holds, the staging. Until its marker goes, whatever a cut leaves makes the
// update client start the installer again, which installs what is still staged once more (the
// same bytes) or, with only the marker left, removes it: so the marker goes last, and only once
// everything else has.
bool CPatchInstaller::Finish(CInstallJournal& journal, bool vouched) {
    CUpdateHelper::CheckPath(m_options.destination.c_str());
    const std::string followUp = m_options.followUp.empty() ? ReadAutorun() : m_options.followUp;
    Status("正在删除临时文件 ....");
    const char* failedCall = nullptr;
    const LONG code = WriteDisplayVersion(&failedCall);
    AtStep("version recorded");
    if (!journal.Finish()) {
        ShowCopyFailure(JournalPath(), GetLastError());
        return false;
    }
    AtStep("journal removed");
    Leftover stayed;
    RemoveFolder(m_backupFolder, &stayed);   // what stays, the next fresh start refuses
    AtStep("saved copies removed");
    if (vouched) RemoveStaging();
    // Ends the process, once nothing is left that would bring every later start back to it.
    if (failedCall) ShowFatalError(failedCall, code);
    m_options.followUp = followUp;
    return true;
}

void CPatchInstaller::RemoveStaging() {
    std::set<std::string> kept(std::begin(kLists), std::end(kLists));
    kept.insert(kMarker);
    Leftover stayed;
    if (!RemoveAllBut(m_stagingFolder, "", kept, &stayed)) return;
    AtStep("staged files removed");
    for (const char* list : kLists)
        if (!files::RemoveFileWaiting((m_stagingFolder + "/" + list).c_str())) return;
    AtStep("lists removed");
    RemoveFolder(m_stagingFolder, &stayed);
    AtStep("staging removed");
}

void CPatchInstaller::Install() {
    Status("正在安装升级文件 ....");
    CInstallJournal journal(JournalPath());
    // A journal that another program still holds, or that fails to read, is no sign that nothing is
    // under way: it may name files half installed. Nothing is touched while it cannot be read.
    journal.Read();
    // Without its marker the update client's staging cannot vouch for what it holds: a newer
    // download may have replaced part of it. An installation cut short is then undone, never
    // completed from it. The software manager's staging has no marker: its folder stands for it.
    const bool vouched = Exists(m_options.completeness);
    const bool staged = vouched && Exists(m_stagingFolder) && m_listFound;
    bool installed = false;
    // A rollback that could not put every file back is finished before anything else.
    bool settled = true;
    if (journal.Current() == CInstallJournal::ROLLING_BACK) {
        Status("正在执行回滚操作 ....");
        settled = RollBack(journal);
    }
    if (!settled) {
        // shown by the rollback
    } else if (journal.Current() == CInstallJournal::UNREADABLE) {
        ShowCopyFailure(JournalPath(), journal.ReadError());
    } else if (journal.Current() == CInstallJournal::INSTALLED) {
        installed = Finish(journal, vouched);
    } else if (journal.Current() == CInstallJournal::INSTALLING && !staged) {
        Status("正在执行回滚操作 ....");
        journal.Enter(CInstallJournal::ROLLING_BACK);
        AtStep("rollback begun");
        if (RollBack(journal)) Fail("升级文件未下载完全，无法进行安装。");
    } else if (journal.Current() != CInstallJournal::INSTALLING && vouched && OnlyTheMarkerIsStaged()) {
        installed = Finish(journal, vouched);
    } else if (!staged) {
        // Nothing staged, or no list saying what is: nothing is installed and no version recorded.
        Fail("升级文件未下载完全，无法进行安装。");
    } else {
        // An installation cut short left its journal: this run completes it over the saved copies
        // (or undoes it when it fails).
        installed = CopyItems(journal, journal.Current() == CInstallJournal::INSTALLING) && Finish(journal, vouched);
    }

    if (installed) m_succeeded = 1;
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

LONG CPatchInstaller::WriteDisplayVersion(const char** failedCall) const {
    *failedCall = nullptr;
    if (m_options.version.empty()) return ERROR_SUCCESS;
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + m_options.registryLocation;
    HKEY opened = nullptr;
    LONG code = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &opened);
    if (code != ERROR_SUCCESS) {
        *failedCall = "RegOpenKeyEx";
        return code;
    }
    code = RegSetValueExA(opened, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_options.version.c_str()),
                          static_cast<DWORD>(m_options.version.size() + 1));
    RegCloseKey(opened);
    if (code != ERROR_SUCCESS) *failedCall = "RegSetValueEx";
    return code;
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
