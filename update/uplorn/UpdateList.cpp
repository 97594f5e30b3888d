#include "UpdateList.h"

#include <stdlib.h>

#include <map>
#include <string>

#include <files/held_file.h>
#include <files/path_parts.h>
#include <files/xml_read.h>
#include <tinyxml.h>

#include "Connection.h"
#include "LzmaTool.h"
#include "StagingNames.h"
#include "update/InstallJournal.h"
#include "update/UpdateHelper.h"
#include "update/UpdateObj.h"

namespace {

const char* Attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// A listed checksum that can be verified: eight hexadecimal digits, in either case.
bool ParseChecksum(const char* text, unsigned int* crc) {
    if (strlen(text) != 8) return false;
    unsigned int value = 0;
    for (const char* at = text; *at; ++at) {
        char ch = *at;
        int digit;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else return false;
        value = value * 16 + static_cast<unsigned int>(digit);
    }
    *crc = value;
    return true;
}

// Names from the server stay under the folder that receives them, whatever the list says.
bool IsStageable(const UP_FILE_ITEM& entry) {
    return !entry.name.IsEmpty() && IsSafeListPath(entry.name) && IsSafeListPath(entry.path) &&
           !entry.servername.IsEmpty() && IsSafeListPath(entry.servername);
}

// What an entry writes under its staging folder: the file's own place, the transfer's file (the
// LZMA data of a compressed entry) and the decoder's (for other entries the transfer's own).
struct EntryFiles {
    CString final;
    CString transfer;
    CString decoded;
};

EntryFiles FilesOf(const CString& staging, const UP_FILE_ITEM& entry) {
    EntryFiles files;
    files.final = staging + "/" + entry.path + entry.name;
    files.decoded = files.final + ".part";
    files.transfer = entry.compressed ? files.final + ".lzma" : files.decoded;
    return files;
}

// Two entries that fetch the same server file the same way stage the same bytes.
bool SameSource(const UP_FILE_ITEM& a, const UP_FILE_ITEM& b) {
    return a.serverpath + a.servername == b.serverpath + b.servername && a.compressed == b.compressed &&
           a.checksum == b.checksum;
}

// Whether the comparable name lies in or is the folder's.
bool LiesIn(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || name.size() < folder.size()) return false;
    if (name.size() > folder.size() && name[folder.size()] != L'\\') return false;
    return files::SameComparableName(folder, name.substr(0, folder.size()));
}

}  // namespace

bool IsSafeListPath(const char* text) {
    if (!text) return false;
    std::string path(text);
    if (path.empty()) return true;
    // Rooted, a drive or a stream, "..", or a name the system maps to a device (config\COM1 is
    // the serial port).
    if (!files::IsContainedRelativePath(path)) return false;
    for (const std::string& step : files::Steps(path)) {
        // A step of dots alone or ending in dots or blanks names the folder above under the
        // platform's own trimming.
        if (!step.empty() && step.find_first_not_of(". ") == std::string::npos) return false;
        if (!step.empty() && (step.back() == '.' || step.back() == ' ') && step.find("..") != std::string::npos)
            return false;
    }
    return true;
}

CUpdateList::CUpdateList(int configuration)
    : m_configuration(configuration), m_parsed(0), m_downloaded(0), m_version{0, 0, 0}, m_serverPort(80),
      m_totalBytes(0), m_doneBytes(0), m_progressWindow(nullptr), m_tester(nullptr), m_cancel(nullptr),
      m_saveStepHook(nullptr) {}

CUpdateList::~CUpdateList() {}

int CUpdateList::ParseList(const char* path) {
    m_parsed = 0;
    m_downloaded = 0;
    TiXmlDocument document;
    if (!path || !files::LoadXmlFile(document, path)) return 0;
    const TiXmlElement* root = document.RootElement();
    if (!root) return 0;
    if (!m_configuration) {
        std::vector<CString> parts;
        if (CUpdateHelper::SplitParam(Attribute(root, "sysversion"), parts, '.') != 3) return 0;
        m_sysversion = Attribute(root, "sysversion");
        for (int at = 0; at < 3; ++at) m_version[at] = atoi(parts[at]);
        m_autorun = Attribute(root, "autorun");
    }
    if (m_tester) {
        UP_SERVER_CFG best = m_tester->GetBest();
        m_serverAddress = best.address;
        m_serverPort = best.port;
    }
    for (const TiXmlElement* file = root->FirstChildElement("file"); file; file = file->NextSiblingElement("file")) {
        UP_FILE_ITEM item;
        item.name = Attribute(file, "name");
        item.path = Attribute(file, "path");
        item.checksum = Attribute(file, "checksum");
        item.size = atoi(Attribute(file, "size"));
        item.servername = Attribute(file, "servername");
        item.serverpath = Attribute(file, "serverpath");
        item.compressed = atoi(Attribute(file, "compressed")) != 0 ? 1 : 0;
        m_entries.push_back(item);
    }
    m_parsed = 1;
    return 1;
}

void CUpdateList::SelectFiles(std::vector<UP_FILE_ITEM>& selected) { SelectFrom(m_entries, selected); }

void CUpdateList::SelectFrom(const std::vector<UP_FILE_ITEM>& entries, std::vector<UP_FILE_ITEM>& selected) {
    CString folder = CUpdateHelper::GetCurrentDir();
    for (const UP_FILE_ITEM& item : entries) {
        // Looking at a device for its checksum would open it: such an entry goes to the download,
        // which refuses it.
        if (files::HasDeviceStep(item.path.GetString()) || files::HasDeviceStep(item.name.GetString())) {
            selected.push_back(item);
            continue;
        }
        CString local = folder + "\\" + item.path + item.name;
        if (!FileExists(local)) {
            selected.push_back(item);
            continue;
        }
        CString crc;
        crc.Format("%08X", m_crc.GetFileCRC32(local));
        if (item.checksum == "force" || item.checksum.Compare(crc) != 0) selected.push_back(item);
    }
}

void CUpdateList::SendPercent(long long doneBytes) {
    if (!m_progressWindow) return;
    // 64-bit products: past 21 MB the 32-bit ones overflow. A list without sizes counts as done.
    long long percent = m_totalBytes > 0 ? doneBytes * 100 / m_totalBytes : 100;
    SendMessageA(m_progressWindow, WMU_UPDATE_PROGRESS, static_cast<WPARAM>(percent), 0);
}

void CUpdateList::OnDownloadBegin(void*, double) {}
void CUpdateList::OnDownloadEnd(void*, double) {}
void CUpdateList::OnDownloadProgress(void*, double now, double) {
    SendPercent(m_doneBytes + static_cast<long long>(now));
}

CString CUpdateList::StagingFolder(const CString& base) const {
    return base + (m_configuration ? kConfigStaging : kUpdateStaging);
}

bool CUpdateList::PlanStaging(const CString& base, std::vector<UP_FILE_ITEM>* planned) const {
    planned->clear();
    const CString staging = StagingFolder(base);
    // Every name written under the staging folder and the entry that writes it, null for the
    // client's own files; and each entry's own place with the first entry staged there.
    std::map<std::wstring, const UP_FILE_ITEM*, files::FileNameLess> written;
    std::map<std::wstring, const UP_FILE_ITEM*, files::FileNameLess> places;
    std::vector<CString> own;
    if (m_configuration) {
        own = {base + kFetchedConfigList};
    } else {
        own = {base + kUpdateStagingConfig, base + kFetchedUpdateList, base + kStagingComplete};
    }
    for (const CString& name : own) {
        const std::wstring key = files::ComparableName(name.GetString());
        if (key.empty()) return false;
        written.emplace(key, nullptr);
    }
    // Configuration files are copied into the program folder: never into a folder that stages or
    // saves an update.
    std::vector<std::wstring> closed;
    for (const char* folder : {kUpdateStaging, kConfigStaging, kInstallerBackup})
        closed.push_back(files::ComparableName((base + folder).GetString()));

    for (const UP_FILE_ITEM& entry : m_entries) {
        if (!IsStageable(entry)) return false;
        const EntryFiles names = FilesOf(staging, entry);
        const std::wstring place = files::ComparableName(names.final.GetString());
        const std::wstring transfer = files::ComparableName(names.transfer.GetString());
        const std::wstring decoded = files::ComparableName(names.decoded.GetString());
        if (place.empty() || transfer.empty() || decoded.empty()) return false;
        if (m_configuration) {
            const std::wstring installed = files::ComparableName((base + "/" + entry.path + entry.name).GetString());
            if (installed.empty()) return false;
            for (const std::wstring& folder : closed)
                if (LiesIn(folder, installed)) return false;
        }
        auto earlier = places.find(place);
        if (earlier != places.end()) {
            if (!SameSource(*earlier->second, entry)) return false;
            continue;   // a repeat: its file and its temporary names are the earlier entry's
        }
        for (const std::wstring* key : {&place, &transfer, &decoded}) {
            auto owner = written.find(*key);
            if (owner != written.end() && owner->second != &entry) return false;
            written.emplace(*key, &entry);
        }
        places.emplace(place, &entry);
        planned->push_back(entry);
    }
    return true;
}

bool CUpdateList::DownloadEntry(CConnection& connection, const UP_FILE_ITEM& entry, const CString& base) {
    CString url = m_serverAddress;
    if (m_configuration) url += "/config_update";
    url += "/" + entry.serverpath + entry.servername;

    const CString staging = StagingFolder(base);
    CUpdateHelper::CheckPath(staging + "/" + entry.path);
    const EntryFiles names = FilesOf(staging, entry);

    // The listed size counts for progress only; the checksum of the installed form is the check.
    // Streamed to disk and never read whole: the day's time limit and the disk bound it, and a
    // failed transfer leaves nothing of it. The decoder stops at the decoded-size bound.
    bool ok = connection.Transfer(url, m_serverPort, 86400, CConnection::kNoByteBound, names.transfer);
    if (ok && entry.compressed) {
        DeleteFileA(names.decoded);
        ok = RunLzmaDecoder(CUpdateHelper::GetCurrentDir(), std::string(names.transfer.GetString()),
                            std::string(names.decoded.GetString()), m_cancel) &&
             FileExists(names.decoded);
    }
    if (entry.compressed) DeleteFileA(names.transfer);
    unsigned int listed = 0;
    if (ok && ParseChecksum(entry.checksum, &listed) && m_crc.GetFileCRC32(names.decoded) != listed) ok = false;
    // Only a checked file takes its place in the staging folder.
    if (ok) ok = MoveFileExA(names.decoded, names.final, MOVEFILE_REPLACE_EXISTING) != FALSE;
    if (!ok) DeleteFileA(names.decoded);
    return ok;
}

int CUpdateList::Download() {
    m_downloaded = 0;
    if (m_serverAddress.IsEmpty()) return 0;
    CString base = CUpdateHelper::GetCurrentDir();
    // An installation cut short is settled before anything changes: its staged files, its marker
    // (by which it is started again) and the program folder stay as it left them until it has run.
    if (InstallationUnsettled(base.GetString())) return 0;
    // A marker left by an earlier run must not vouch for what this run stages: one that another
    // program keeps from going fails the download before anything in the staging changes.
    if (!m_configuration && !files::RemoveFileWaiting(base + kStagingComplete)) return 0;
    // Refused before anything is fetched: a later entry would overwrite or delete what an earlier
    // one staged, or what the client keeps there (the list itself, then read whole).
    std::vector<UP_FILE_ITEM> planned;
    if (!PlanStaging(base, &planned)) return 0;

    std::vector<UP_FILE_ITEM> selected;
    SelectFrom(planned, selected);
    CConnection connection;
    connection.SetProxy(m_proxy);
    connection.m_progress = this;
    connection.m_cancel = m_cancel;
    m_doneBytes = 0;
    m_totalBytes = 0;
    for (const UP_FILE_ITEM& item : selected) m_totalBytes += item.size;

    for (const UP_FILE_ITEM& item : selected) {
        if (m_cancel && *m_cancel) return 0;
        if (!DownloadEntry(connection, item, base)) return 0;
        m_doneBytes += item.size;
        SendPercent(m_doneBytes);
    }
    if (!m_configuration) {
        // A list without a new patch installer is normal. One that came replaces the old whole: the
        // software manager copies its installer from the program folder.
        CString staged = base + kUpdateStaging + kNewInstaller;
        const DWORD why = GetFileAttributesA(staged) == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
        // Left in the staging, it would be installed over the installer that runs from the folder.
        if (!files::IsNotFoundError(why) &&
            (!CopyIntoPlace(staged, base + kNewInstaller) || !files::RemoveFileWaiting(staged)))
            return 0;
        CUpdateHelper::CheckPath(base + kUpdateStagingConfig);
        HANDLE marker = CreateFileA(base + kStagingComplete, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (marker == INVALID_HANDLE_VALUE) return 0;
        CloseHandle(marker);
    }
    m_downloaded = 1;
    return 1;
}

bool CUpdateList::CopyIntoPlace(const char* staged, const char* target) const {
    // The hook of the saves is this library's own: a test's host reaches it through the list.
    if (m_saveStepHook) files::SetSaveStepHookForTests(m_saveStepHook);
    files::SaveOptions programFile;
    programFile.wholeOnly = true;
    programFile.keepReadOnly = true;
    return files::CopyFileSafely(staged, target, m_copySeam, programFile);
}
