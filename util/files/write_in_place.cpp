#include "write_in_place.h"

#include <algorithm>
#include <memory>
#include <new>

#include "save_step_report.h"

namespace files {

namespace {

// A 32-bit process that saves a large file has no room for it whole: it goes a piece at a time.
const DWORD kPieceBytes = 64 * 1024;

WriteFileCall s_writeFile = WriteFile;
FlushFileCall s_flushFileBuffers = FlushFileBuffers;
LockFileCall s_lockFileEx = LockFileEx;

// How far a write into the target has come, which decides what a failure leaves.
enum class Stage { Untouched, Growing, Overwriting };

OVERLAPPED At(ULONGLONG offset) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

bool ReadAt(HANDLE file, ULONGLONG offset, char* bytes, DWORD size) {
    while (size > 0) {
        OVERLAPPED at = At(offset);
        DWORD read = 0;
        if (!ReadFile(file, bytes, size, &read, &at)) return false;
        if (read == 0) {  // the source is shorter than it was
            SetLastError(ERROR_HANDLE_EOF);
            return false;
        }
        offset += read;
        bytes += read;
        size -= read;
    }
    return true;
}

bool WriteAt(HANDLE file, ULONGLONG offset, const char* bytes, DWORD size) {
    while (size > 0) {
        OVERLAPPED at = At(offset);
        DWORD written = 0;
        if (!s_writeFile(file, bytes, size, &written, &at)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        offset += written;
        bytes += written;
        size -= written;
    }
    return true;
}

// The source's bytes from..to written at the same offsets of the target.
bool CopyRange(HANDLE source, HANDLE target, ULONGLONG from, ULONGLONG to, char* piece) {
    while (from < to) {
        const DWORD size = static_cast<DWORD>(std::min<ULONGLONG>(to - from, kPieceBytes));
        if (!ReadAt(source, from, piece, size) || !WriteAt(target, from, piece, size)) return false;
        ReportSaveStep(SaveStep::HeldFileChanged);
        from += size;
    }
    return true;
}

bool SetLength(HANDLE file, ULONGLONG length) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// The target takes its new length first: growing writes the real bytes beyond the old end (not a
// bare new length, which some file systems grant without taking room), so the disk's room is known
// before an old byte is touched; shrinking is refused at once where the system cannot cut the file
// (another program has it mapped). stage tells how far it came.
bool Rewrite(HANDLE target, HANDLE source, ULONGLONG oldLength, ULONGLONG newLength, char* piece, Stage& stage) {
    if (newLength < oldLength) {
        if (!SetLength(target, newLength)) return false;
        stage = Stage::Overwriting;  // the old tail is gone
        ReportSaveStep(SaveStep::HeldFileChanged);
    } else if (newLength > oldLength) {
        stage = Stage::Growing;
        if (!CopyRange(source, target, oldLength, newLength, piece)) return false;
    }
    stage = Stage::Overwriting;
    return CopyRange(source, target, 0, std::min(oldLength, newLength), piece) && s_flushFileBuffers(target);
}

}  // namespace

InPlace WriteInPlace(HANDLE target, HANDLE source) {
    std::unique_ptr<char[]> piece(new (std::nothrow) char[kPieceBytes]);
    if (!piece) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return InPlace::OldKept;
    }
    // The lock covers every offset the file has or could grow to, so that it needs no length read
    // before it: the target's length is read under the lock, and a writer that changed the file
    // just before cannot make the write cut or extend it from a stale length.
    OVERLAPPED whole = {};
    if (!s_lockFileEx(target, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
        return InPlace::OldKept;
    LARGE_INTEGER oldSize, newSize;
    if (!GetFileSizeEx(target, &oldSize) || !GetFileSizeEx(source, &newSize)) {
        const DWORD error = GetLastError();
        UnlockFileEx(target, 0, MAXDWORD, MAXDWORD, &whole);
        SetLastError(error);
        return InPlace::OldKept;
    }
    const ULONGLONG oldLength = static_cast<ULONGLONG>(oldSize.QuadPart);
    const ULONGLONG newLength = static_cast<ULONGLONG>(newSize.QuadPart);

    Stage stage = Stage::Untouched;
    bool written = false;
    DWORD error = ERROR_SUCCESS;
    try {
        written = Rewrite(target, source, oldLength, newLength, piece.get(), stage);
        error = written ? ERROR_SUCCESS : GetLastError();
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        error = ERROR_WRITE_FAULT;
    }
    if (!written && error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
    // Only a file that failed while it grew goes back to its old length: past that, its first
    // bytes may be new ones, and a cut would leave neither file.
    if (!written && stage == Stage::Growing && SetLength(target, oldLength)) stage = Stage::Untouched;
    UnlockFileEx(target, 0, MAXDWORD, MAXDWORD, &whole);
    SetLastError(error);
    if (written) return InPlace::Written;
    return stage == Stage::Untouched ? InPlace::OldKept : InPlace::Mixed;
}

void SetInPlaceCallsForTests(WriteFileCall write, FlushFileCall flush, LockFileCall lock) {
    s_writeFile = write ? write : WriteFile;
    s_flushFileBuffers = flush ? flush : FlushFileBuffers;
    s_lockFileEx = lock ? lock : LockFileEx;
}

}  // namespace files
