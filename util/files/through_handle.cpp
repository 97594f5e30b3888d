/*
 * Renames or removes a file through a handle already open on it, rather than by name. The rename
 * target goes through NtPath to the system's own path form, whose bytes fill a
 * FILE_RENAME_INFORMATION built in a byte buffer and passed to NtSetInformationFile.
 */
#include "through_handle.h"

#include <stddef.h>
#include <string.h>
#include <windows.h>
#include <winternl.h>

#include <string>
#include <vector>

#include "files/path_parts.h"

namespace files {

namespace {

// The system's own name for a path: MoveFileEx resolves its target so before it renames (a
// relative path against the current folder, a share as \??\UNC\...).
class NtPath {
public:
    explicit NtPath(const std::wstring& path) : m_made(RtlDosPathNameToNtPathName_U(path.c_str(), &m_name, nullptr, nullptr)) {}
    ~NtPath() {
        if (m_made) RtlFreeUnicodeString(&m_name);
    }
    NtPath(const NtPath&) = delete;
    NtPath& operator=(const NtPath&) = delete;
    bool Made() const { return m_made; }
    const UNICODE_STRING& Name() const { return m_name; }

private:
    UNICODE_STRING m_name = {};
    // Records whether the conversion allocated m_name, so the destructor frees only what was made.
    bool m_made;
};

}  // namespace

bool RenameThroughHandle(HANDLE file, const char* path, bool replace) {
    const std::wstring wide = WideOfAnsi(path ? path : "");
    // A null path becomes empty and is refused here, before the NT conversion is tried.
    if (wide.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const NtPath target(wide);
    if (!target.Made()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const size_t nameBytes = target.Name().Length;
    // Length counts bytes without a terminator, so the buffer holds the header up to FileName,
    // those bytes and one spare WCHAR.
    std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFORMATION, FileName) + nameBytes + sizeof(WCHAR));
    FILE_RENAME_INFORMATION* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    rename->ReplaceIfExists = replace ? TRUE : FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<ULONG>(nameBytes);
    memcpy(rename->FileName, target.Name().Buffer, nameBytes);
    IO_STATUS_BLOCK status = {};
    const NTSTATUS result = NtSetInformationFile(file, &status, rename, static_cast<ULONG>(buffer.size()),
                                                 FileRenameInformation);
    if (NT_SUCCESS(result)) return true;
    // The NTSTATUS is mapped to a Win32 code so that callers read it through GetLastError.
    SetLastError(RtlNtStatusToDosError(result));
    return false;
}

bool RemoveThroughHandle(HANDLE file) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

}  // namespace files
