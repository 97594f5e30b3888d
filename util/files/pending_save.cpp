#include "pending_save.h"

#include <string>

#include "failure_code.h"
#include "save_step_report.h"
#include "files/cut_save.h"
#include "files/held_file.h"
#include "files/safe_save.h"
#include "temporary_naming.h"
#include "through_handle.h"
#include "write_in_place.h"

namespace files {

namespace {

DWORD AttributesOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(file, &information) ? information.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

bool IsReadOnly(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

// The pending file marked read-only through its own handle, so that a finish cut after the file's
// own attribute was cleared still makes a read-only file. The handle may have no write access, which
// a flush needs: the file system logs the change before the rename that follows it.
bool MarkReadOnly(HANDLE pending) {
    FILE_BASIC_INFO basic = {};
    if (!GetFileInformationByHandleEx(pending, FileBasicInfo, &basic, sizeof basic)) return false;
    if (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) return true;
    basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (!SetFileInformationByHandle(pending, FileBasicInfo, &basic, sizeof basic)) return false;
    ReportSaveStep(SaveStep::PendingReadOnly);
    return true;
}

enum class HeldWrite { NotTried, Written, OldKept, Mixed };

// The pending file's bytes written into the file at path, which another program holds sharing
// writing; the pending file is removed once they are. NotTried where the file cannot be opened for
// writing after all.
HeldWrite WriteIntoHeld(HANDLE pending, const char* path) {
    HANDLE target = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) return HeldWrite::NotTried;
    const InPlace outcome = WriteInPlace(target, pending);
    const DWORD error = outcome == InPlace::Written ? ERROR_SUCCESS
                        : outcome == InPlace::Mixed ? kErrorPartlyWritten
                                                    : FailureCode();
    CloseHandle(target);
    if (outcome == InPlace::Written) {
        // The file holds the bytes: a pending file that cannot go only makes its next read write
        // them again.
        RemoveThroughHandle(pending);
    }
    SetLastError(error);
    return outcome == InPlace::Written ? HeldWrite::Written
           : outcome == InPlace::Mixed ? HeldWrite::Mixed
                                       : HeldWrite::OldKept;
}

// The pending file of path opened for a finish, waiting up to waitMs for a save under way that
// holds it. INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when there is none.
HANDLE OpenPending(const std::string& pendingPath, unsigned long waitMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        HANDLE pending = CreateFileA(pendingPath.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES | DELETE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (pending != INVALID_HANDLE_VALUE) return pending;
        const DWORD error = GetLastError();
        if (IsNotFoundError(error)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (!IsHeldError(error) || GetTickCount64() - start >= waitMs) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        Sleep(5);
    }
}

}  // namespace

bool HeldSharingWriting(const char* path) {
    HANDLE alone = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alone != INVALID_HANDLE_VALUE) {
        CloseHandle(alone);
        return false;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return false;
    HANDLE writer = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer == INVALID_HANDLE_VALUE) return false;
    CloseHandle(writer);
    return true;
}

Finished FinishFromPending(HANDLE pending, const char* path, ULONGLONG since) {
    const DWORD fileAttributes = GetFileAttributesA(path);
    const bool wholeOnly = IsReadOnly(AttributesOf(pending)) || IsReadOnly(fileAttributes);
    if (wholeOnly) {
        if (!MarkReadOnly(pending)) return Finished::Untouched;
        if (IsReadOnly(fileAttributes)) {
            if (!SetFileAttributesA(path, fileAttributes & ~FILE_ATTRIBUTE_READONLY)) return Finished::Untouched;
            ReportSaveStep(SaveStep::AttributeCleared);
        }
    }
    for (;;) {
        if (RenameThroughHandle(pending, path, true)) {
            ReportSaveStep(SaveStep::Replaced);
            return Finished::Done;
        }
        const DWORD error = GetLastError();
        const ULONGLONG waited = GetTickCount64() - since;
        if (!wholeOnly && IsHeldError(error) && waited >= kInPlaceAfterMs && HeldSharingWriting(path)) {
            switch (WriteIntoHeld(pending, path)) {
                case HeldWrite::Written: return Finished::Done;
                case HeldWrite::Mixed: return Finished::Mixed;
                case HeldWrite::OldKept: return Finished::Untouched;
                case HeldWrite::NotTried: break;
            }
        }
        if (!IsHeldError(error) || waited >= kReplaceWaitMs) {
            // Not replaced: the old file stays as it was, attribute and all.
            if (IsReadOnly(fileAttributes)) SetFileAttributesA(path, fileAttributes);
            SetLastError(error);
            return Finished::Untouched;
        }
        Sleep(5);
    }
}

std::string FinishCutSave(const char* path) {
    try {
        if (!path || !*path) return path ? std::string(path) : std::string();
        const std::string pendingPath = PendingPathOf(path);
        if (pendingPath.empty()) return path;
        HANDLE pending = OpenPending(pendingPath, kReplaceWaitMs);
        if (pending == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? std::string(path) : std::string();
        const Finished finished = FinishFromPending(pending, path, GetTickCount64());
        const DWORD error = GetLastError();
        CloseHandle(pending);
        SetLastError(error);
        return finished == Finished::Done ? std::string(path) : pendingPath;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return std::string();
    }
}

}  // namespace files
