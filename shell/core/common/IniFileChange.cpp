#include "IniFileChange.h"

#include <new>
#include <string>

#include <files/file_load.h>
#include <files/held_file.h>
#include <files/safe_save.h>

#include "IniFileLock.h"
#include "shell/common/IniFunctions.h"

namespace {

// Drops what the profile calls of this process keep of the file: they keep a file's contents by
// its name and take them again only when the file's time has changed, which a file system with
// coarse times does not always show. On Windows this is the calls' own flush.
void ForgetProfileCache(const std::string& path) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); }

// A new file of the system's temporary folder for the profile calls to change, removed with the
// object. Its name is one that no other file there has; one left by a kill harms nothing there.
class ScratchCopy {
public:
    ScratchCopy() : m_settled(false) {
        char folder[MAX_PATH + 1];
        char name[MAX_PATH + 1];
        const DWORD length = GetTempPathA(sizeof folder, folder);
        if (length == 0 || length > MAX_PATH) return;
        if (GetTempFileNameA(folder, "ini", 0, name)) m_path = name;
    }
    ~ScratchCopy() {
        if (m_path.empty()) return;
        const DWORD callerError = GetLastError();
        if (!m_settled) ForgetProfileCache(m_path);
        files::RemoveFileWaiting(m_path.c_str());
        SetLastError(callerError);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    const std::string& Path() const { return m_path; }

    // The made file (empty) given these bytes.
    bool Write(const std::string& bytes) const {
        if (bytes.empty()) return true;
        HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

    ScratchCopy copy;
    if (copy.Path().empty() || !copy.Write(before)) return FALSE;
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
