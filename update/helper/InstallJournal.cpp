#include "update/InstallJournal.h"

#include <string.h>

#include <algorithm>

#include <windows.h>

#include <files/held_file.h>
#include <files/path_parts.h>

namespace {

// Three records a staged file at most: far past any real update, and a bound on what a damaged
// journal can make this run hold.
const size_t kJournalByteLimit = 64u << 20;
// A relative path never runs past the system's longest path.
const size_t kLineLimit = 32768;
// How often a journal that cannot be read is tried again while it is waited for.
const DWORD kReadPollMs = 20;

const struct {
    CInstallJournal::State state;
    const char* line;
} kStates[] = {
    {CInstallJournal::INSTALLING, "installing"},
    {CInstallJournal::ROLLING_BACK, "rolling back"},
    {CInstallJournal::INSTALLED, "installed"},
    {CInstallJournal::FINISHED, "finished"},
};

const struct {
    CInstallJournal::Kind kind;
    const char* word;
} kKinds[] = {
    {CInstallJournal::SAVED, "saved "},
    {CInstallJournal::CREATED, "created "},
    {CInstallJournal::FOLDER, "folder "},
    {CInstallJournal::READONLY, "readonly "},
};

JournalWaitObserver& WaitObserver() {
    static JournalWaitObserver observer;
    return observer;
}

}  // namespace

void SetJournalWaitObserver(const JournalWaitObserver& observer) { WaitObserver() = observer; }

std::string InstallJournalPath(const std::string& sourceFolder) {
    return files::WithClosingSeparator(sourceFolder) + kInstallBackupFolder + "\\" + kInstallJournalName;
}

bool InstallationUnsettled(const std::string& sourceFolder) {
    CInstallJournal journal(InstallJournalPath(sourceFolder));
    const CInstallJournal::State state = journal.Read();
    // An unreadable journal counts: what it names may be under way.
    return state != CInstallJournal::NONE && state != CInstallJournal::FINISHED;
}

CInstallJournal::CInstallJournal(const std::string& path) : m_path(path), m_state(NONE), m_readError(0) {}

CInstallJournal::State CInstallJournal::Read() {
    const ULONGLONG start = GetTickCount64();
    bool told = false;
    for (;;) {
        const DWORD error = ReadOnce();
        if (error == ERROR_SUCCESS) break;
        Clear();
        // Only the system's word that it is not there makes it none: a journal held by a backup
        // tool, locked or failing to read names an installation all the same.
        if (files::IsNotFoundError(error)) return m_state;
        if (GetTickCount64() - start >= files::kHeldWaitMs) {
            m_state = UNREADABLE;
            m_readError = error;
            SetLastError(error);
            return m_state;
        }
        const JournalWaitObserver& observer = WaitObserver();
        if (!told && observer) observer(m_path);
        told = true;
        Sleep(kReadPollMs);
    }
    // A journal there names an installation under way, whatever its lines say.
    if (m_state == NONE) m_state = INSTALLING;
    if (m_state == FINISHED) {
        m_records.clear();
        m_index.clear();
    }
    return m_state;
}

DWORD CInstallJournal::ReadOnce() {
    Clear();
    HANDLE file = CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    std::string line;
    bool whole = true;   // false while the rest of an overlong line is skipped
    size_t read = 0;
    DWORD error = ERROR_SUCCESS;
    char buffer[16384];
    while (read < kJournalByteLimit) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, kJournalByteLimit - read));
        if (!ReadFile(file, buffer, wanted, &got, nullptr)) {
            error = GetLastError();
            break;
        }
        if (got == 0) break;
        read += got;
        for (DWORD at = 0; at < got; ++at) {
            if (buffer[at] != '\n') {
                if (line.size() < kLineLimit) line += buffer[at];
                else whole = false;
                continue;
            }
            // Only lines with their end count: a cut may leave the last one short.
            if (whole) TakeLine(line);
            line.clear();
            whole = true;
        }
    }
    CloseHandle(file);
    return error;
}

void CInstallJournal::TakeLine(const std::string& text) {
    std::string line = text;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const auto& s : kStates)
        if (line == s.line) m_state = s.state;
    for (const auto& k : kKinds) {
        size_t length = strlen(k.word);
        if (line.compare(0, length, k.word) != 0) continue;
        std::string relative = line.substr(length);
        // Our own file, but a path that would leave the destination is never acted on.
        if (files::IsContainedRelativePath(relative) && m_index.insert({k.kind, relative}).second)
            m_records.push_back(Record{k.kind, relative});
    }
}

void CInstallJournal::Clear() {
    m_state = NONE;
    m_readError = 0;
    m_records.clear();
    m_index.clear();
}

bool CInstallJournal::Has(Kind kind, const std::string& relative) const {
    return m_index.count({kind, relative}) != 0;
}

bool CInstallJournal::Begin() {
    m_records.clear();
    m_index.clear();
    if (!Append("installing", true)) return false;
    m_state = INSTALLING;
    return true;
}

bool CInstallJournal::Add(Kind kind, const std::string& relative) {
    if (Has(kind, relative)) return true;
    for (const auto& k : kKinds)
        if (k.kind == kind && !Append(k.word + relative, false)) return false;
    m_records.push_back(Record{kind, relative});
    m_index.insert({kind, relative});
    return true;
}

bool CInstallJournal::Enter(State state) {
    for (const auto& s : kStates)
        if (s.state == state && !Append(s.line, false)) return false;
    m_state = state;
    return true;
}

bool CInstallJournal::Remove() {
    if (!files::RemoveFileWaiting(m_path.c_str())) return false;
    Clear();
    return true;
}

bool CInstallJournal::Finish() {
    if (Remove()) return true;
    const DWORD error = GetLastError();
    if (m_state != FINISHED && !Enter(FINISHED)) {
        SetLastError(error);
        return false;
    }
    m_records.clear();
    m_index.clear();
    return true;
}

bool CInstallJournal::Append(const std::string& line, bool fresh) {
    HANDLE file = CreateFileA(m_path.c_str(), fresh ? GENERIC_WRITE : FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              fresh ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    // Through to the disk: the step it announces may follow at once, and a power cut must not
    // leave the step without its line.
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
              written == text.size() && FlushFileBuffers(file);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        error = GetLastError();
    }
    SetLastError(error);
    return ok;
}
