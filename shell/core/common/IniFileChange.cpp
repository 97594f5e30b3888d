#include "IniFileChange.h"

#include <new>
#include <string>

#include <files/file_load.h>
#include <files/held_file.h>
#include <files/safe_save.h>
#include <files/save_scratch.h>

#include "IniFileLock.h"
#include "IniFileRead.h"
#include "shell/common/IniFunctions.h"

namespace {

// A new file beside the file for the profile calls to change, held from its making until it is
// removed with the object: it needs no folder but the file's own, and it bears a temporary name of
// the file's saves, so that one a kill leaves is removed by the file's next change (and never one
// that a change under way holds).
class ScratchCopy {
public:
    explicit ScratchCopy(const std::string& path) : m_held(files::CreateSaveScratch(path.c_str(), &m_path)), m_settled(false) {}
    ~ScratchCopy() {
        if (m_held == INVALID_HANDLE_VALUE) return;
        const DWORD callerError = GetLastError();
        if (!m_settled) ForgetProfileCache(m_path);
        CloseHandle(m_held);
        files::RemoveFileWaiting(m_path.c_str());
        SetLastError(callerError);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    // False, with the system's reason, when none could be made.
    bool Made() const { return m_held != INVALID_HANDLE_VALUE; }
    const std::string& Path() const { return m_path; }

    // The made file (empty) given these bytes. It is opened as the profile calls open it, sharing
    // reading and writing with the handle that holds it.
    bool Write(const std::string& bytes) const {
        if (bytes.empty()) return true;
        HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        size_t done = 0;
        bool written = true;
        while (written && done < bytes.size()) {
            DWORD wrote = 0;
            written = WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &wrote, nullptr) && wrote > 0;
            done += wrote;
        }
        const DWORD error = GetLastError();
        if (!CloseHandle(file)) return false;
        SetLastError(error);
        return written;
    }

    // After the profile calls: everything they keep of the copy is in the file, and nothing of it
    // stays with them for a later file of the same name.
    void Settle() {
        ForgetProfileCache(m_path);
        m_settled = true;
    }

private:
    std::string m_path;
    HANDLE m_held;
    bool m_settled;
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The file's bytes read at most to the bound; FALSE with the reason otherwise.
BOOL ReadBounded(const std::string& path, std::string& bytes, files::FileLoad* outcome) {
    unsigned long error = ERROR_SUCCESS;
    *outcome = files::ReadFileBytes(path.c_str(), bytes, kIniNamesFileByteLimit, &error);
    switch (*outcome) {
        case files::FileLoad::Loaded: return TRUE;
        case files::FileLoad::Missing: return Fail(ERROR_FILE_NOT_FOUND);
        case files::FileLoad::Damaged: return Fail(ERROR_FILE_TOO_LARGE);
        default: return Fail(error != ERROR_SUCCESS ? error : ERROR_READ_FAULT);
    }
}

BOOL Change(const std::string& path, IniFileAbsent absent, const IniEdit& edit) {
    // What a change cut short left beside the file goes first, as a successful save of it would.
    files::RemoveSaveLeftoversOf(path.c_str());
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The profile calls cannot open a read-only file for writing (nor can the save replace it).
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & FILE_ATTRIBUTE_READONLY))
        return Fail(ERROR_ACCESS_DENIED);
    std::string before;
    files::FileLoad read = files::FileLoad::Missing;
    if (!ReadBounded(path, before, &read) && (read != files::FileLoad::Missing || absent == IniFileAbsent::Refuse))
        return FALSE;
    const bool existed = read == files::FileLoad::Loaded;

    ScratchCopy copy(path);
    if (!copy.Made() || !copy.Write(before)) return FALSE;
    SetLastError(ERROR_SUCCESS);
    const BOOL edited = edit(copy.Path().c_str());
    const DWORD editError = GetLastError();
    copy.Settle();

    std::string after;
    files::FileLoad changed = files::FileLoad::Missing;
    if (!ReadBounded(copy.Path(), after, &changed)) return FALSE;
    const bool same = existed ? after == before : after.empty();
    if (!same) {
        if (!files::SaveBytesSafely(path.c_str(), after.data(), after.size())) return FALSE;
        ForgetProfileCache(path);
    }
    SetLastError(edited ? ERROR_SUCCESS : editError);
    return edited;
}

}  // namespace

BOOL ChangeIniFile(const char* path, IniFileAbsent absent, const IniEdit& edit) {
    try {
        const std::string file = ProfileFilePath(path);
        if (file.empty() || !edit) return Fail(ERROR_INVALID_PARAMETER);
        CIniFileLock lock(file.c_str());
        if (!lock.Held()) return Fail(ERROR_TIMEOUT);
        return Change(file, absent, edit);
    } catch (const std::bad_alloc&) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        return Fail(ERROR_WRITE_FAULT);
    }
}
