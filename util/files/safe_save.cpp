#include "files/safe_save.h"

#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <windows.h>

#include <atomic>
#include <new>
#include <string>

#include "failure_code.h"
#include "files/cut_save.h"
#include "files/held_file.h"
#include "files/path_parts.h"
#include "files/save_scratch.h"
#include "pending_save.h"
#include "save_seam.h"
#include "save_step_report.h"
#include "stream_on_handle.h"
#include "temporary_naming.h"
#include "through_handle.h"

namespace files {

namespace {

// A leftover of the older shape younger than this may be an older build's save on its way to
// the replace.
const ULONGLONG kLeftoverAgeMs = 60 * 1000;

// A temporary file a save made: held open from its making until it replaced the file or is
// removed, so that no other save's sweep takes it as a leftover.
struct Temporary {
    std::string path;
    HANDLE held = INVALID_HANDLE_VALUE;
};

// Removes the temporary file a save no longer needs: through its own handle, since nobody else can
// have it open (else by name, waiting as for any held file). Keeps the caller's error.
void Discard(Temporary& temporary) {
    if (temporary.held == INVALID_HANDLE_VALUE) return;
    const DWORD error = GetLastError();
    const bool marked = RemoveThroughHandle(temporary.held);
    CloseHandle(temporary.held);
    temporary.held = INVALID_HANDLE_VALUE;
    if (!marked) RemoveFileWaiting(temporary.path.c_str(), kReplaceWaitMs);
    SetLastError(error);
}

// Makes a new file under one of the temporary names (never one that is there), opened with these
// access and sharing; its path in *path.
HANDLE CreateNewBeside(const TemporaryNaming& naming, DWORD access, DWORD share, std::string* path) {
    static std::atomic<unsigned long long> s_next(GetTickCount() ^ (GetCurrentProcessId() << 4));
    if (naming.digits == 0) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    const unsigned long long first = s_next.fetch_add(1);
    for (unsigned long long tried = 0; tried < naming.Count(); ++tried) {
        std::string name = naming.folder + naming.Name(first + tried);
        HANDLE file = CreateFileA(name.c_str(), access, share, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                               (error == ERROR_ACCESS_DENIED && GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES);
            if (taken) continue;
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        path->swap(name);  // cannot throw: the caller removes the made file
        return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Makes a new temporary file beside the target, held by temporary, and opens it as a stream of its
// own.
FILE* CreateTemporary(const TemporaryNaming& naming, bool text, Temporary* temporary) {
    // Read for a write into a held file, DELETE for the rename and removal through the handle.
    HANDLE file = CreateNewBeside(naming, GENERIC_READ | GENERIC_WRITE | DELETE, 0, &temporary->path);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    temporary->held = file;
    HANDLE own = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return StreamOnHandle(own, text ? _O_TEXT : _O_BINARY, text ? "w" : "wb");
}

// Writes, flushes to the disk and closes the stream; every step's result counts.
bool WriteAndClose(FILE* stream, const WriteContent& write) {
    bool written = false;
    try {
        written = write(stream);
    } catch (...) {
        written = false;
    }
    written = written && fflush(stream) == 0 && !ferror(stream);
    if (written) {
        HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
        written = handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
    }
    DWORD error = written ? ERROR_SUCCESS : FailureCode();
    if (fclose(stream) != 0 && written) {
        written = false;
        error = FailureCode();
    }
    SetLastError(error);
    return written;
}

// The temporary file becomes the file's pending file, flushed, and the pending file's finish puts
// it in place (see pending_save.h). A failed finish that changed nothing removes it again; one that
// left a mix leaves it for the file's next read or save.
bool ReplaceThroughPending(Temporary& temporary, const char* path, ULONGLONG start) {
    const std::string pendingPath = PendingPathOf(path);
    if (pendingPath.empty()) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    // A pending file there is another save's, made since this one began: it is finished first.
    while (!RenameThroughHandle(temporary.held, pendingPath.c_str(), false)) {
        const DWORD error = GetLastError();
        if ((error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) || GetTickCount64() - start >= kReplaceWaitMs ||
            FinishCutSave(path) != path) {
            SetLastError(error);
            return false;
        }
    }
    temporary.path = pendingPath;
    if (!FlushFileBuffers(temporary.held)) return false;  // Discard removes it: nothing was written
    ReportSaveStep(SaveStep::PendingMade);
    const Finished finished = FinishFromPending(temporary.held, path, start);
    if (finished == Finished::Untouched) return false;
    const DWORD error = GetLastError();
    CloseHandle(temporary.held);
    temporary.held = INVALID_HANDLE_VALUE;
    temporary.path.clear();
    SetLastError(error);
    return finished == Finished::Done;
}

// Windows 7 and Wine replace no file that another handle holds open, whatever it shares. A holder
// that lets go within moments lets the replace through; one that holds on and shares writing, as
// fopen readers do, gets the new bytes written into the file itself (as a plain write would have),
// through the pending file; one that shares no writing is waited for, and the save fails if it never
// lets go. The temporary file is renamed through the handle that holds it (the rename MoveFileEx
// makes within a folder), so it is never let go before it has replaced the file.
bool ReplaceWith(Temporary& temporary, const char* path, const SaveOptions& options, bool readOnly) {
    const ULONGLONG start = GetTickCount64();
    if (readOnly) return ReplaceThroughPending(temporary, path, start);
    for (;;) {
        if (RenameThroughHandle(temporary.held, path)) {
            ReportSaveStep(SaveStep::Replaced);
            CloseHandle(temporary.held);
            temporary.held = INVALID_HANDLE_VALUE;
            temporary.path.clear();
            return true;
        }
        const DWORD error = GetLastError();
        const ULONGLONG waited = GetTickCount64() - start;
        if (!options.wholeOnly && IsHeldError(error) && waited >= kInPlaceAfterMs && HeldSharingWriting(path))
            return ReplaceThroughPending(temporary, path, start);
        if (!IsHeldError(error) || waited >= kReplaceWaitMs) {
            SetLastError(error);
            return false;
        }
        Sleep(5);
    }
}

ULONGLONG AgeMs(const FILETIME& written) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG then = (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    const ULONGLONG current = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return current > then ? (current - then) / 10000 : 0;
}

// Removes one leftover temporary file: one of this build's shape once nothing holds it any more
// (its save would hold it, sharing no deletion, so its writer is gone); one of the older shape once
// it is a minute old. True when it was removed.
bool RemoveLeftover(const std::string& path, TemporaryShape shape, const FILETIME& written) {
    if (shape == TemporaryShape::None || (shape == TemporaryShape::Older && AgeMs(written) < kLeftoverAgeMs))
        return false;
    return DeleteFileA(path.c_str()) != FALSE;
}

// Temporary files of this file that a program left when it ended mid-save. Done as far as memory
// allows: the save itself has succeeded.
void RemoveLeftovers(const TemporaryNaming& naming) {
    if (!naming.Tagged()) return;
    WIN32_FIND_DATAA found;
    HANDLE search = INVALID_HANDLE_VALUE;
    try {
        search = FindFirstFileA(naming.SearchPattern().c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            RemoveLeftover(naming.folder + found.cFileName, naming.ShapeOfOwn(found.cFileName), found.ftLastWriteTime);
        } while (FindNextFileA(search, &found));
    } catch (...) {
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

void (*s_beforeReplace)(const char* temporary) = nullptr;

// The save's steps. A temporary file it made and still holds is in temporary, for the caller to
// remove when the save fails; only the names can throw, since the content is written and copied in
// pieces.
bool Save(const char* path, const WriteContent& write, bool text, const SaveOptions& options, Temporary& temporary) {
    if (!path || !*path || NamePart(path).empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // A save cut while it wrote into the file is finished before this one, which may not land.
    if (FinishCutSave(path) != path) return false;
    // Windows refuses to replace a read-only file; say so before writing anything, on every system.
    // A folder of that name is never replaced either.
    const DWORD attributes = GetFileAttributesA(path);
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ((attributes & FILE_ATTRIBUTE_DIRECTORY) || (readOnly && !options.keepReadOnly))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const TemporaryNaming naming(path);
    FILE* stream = CreateTemporary(naming, text, &temporary);
    if (!stream || !WriteAndClose(stream, write)) return false;
    ReportSaveStep(SaveStep::TemporaryWritten);
    if (s_beforeReplace) s_beforeReplace(temporary.path.c_str());
    if (!ReplaceWith(temporary, path, options, readOnly)) return false;
    RemoveLeftovers(naming);
    return true;
}

}  // namespace

bool SaveFileSafely(const char* path, const WriteContent& write, bool text, const SaveOptions& options) {
    Temporary temporary;
    bool saved = false;
    DWORD error = ERROR_SUCCESS;
    try {
        saved = Save(path, write, text, options, temporary);
        if (!saved) error = FailureCode();
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        error = ERROR_WRITE_FAULT;
    }
    Discard(temporary);
    SetLastError(error);
    return saved;
}

std::string SaveTemporaryFront(const char* path) {
    if (!path) return std::string();
    try {
        return TemporaryNaming(path).front;
    } catch (...) {
        return std::string();
    }
}

std::string SaveTemporaryFrontOf(const char* name) {
    if (!name) return std::string();
    try {
        std::string front;
        TemporaryNaming::ShapeOf(name, &front);
        return front.empty() ? NameOfPending(name) : front;
    } catch (...) {
        return std::string();
    }
}

bool RemoveSaveLeftover(const char* path) {
    if (!path) return false;
    try {
        std::string front;
        const TemporaryShape shape = TemporaryNaming::ShapeOf(NamePart(path), &front);
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (shape == TemporaryShape::None || !GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        return RemoveLeftover(path, shape, data.ftLastWriteTime);
    } catch (...) {
        return false;
    }
}

void RemoveSaveLeftoversOf(const char* path) {
    if (!path || !*path) return;
    try {
        RemoveLeftovers(TemporaryNaming(path));
    } catch (...) {
    }
}

HANDLE CreateSaveScratch(const char* path, std::string* scratch) {
    if (!path || !*path || !scratch || NamePart(path).empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    try {
        return CreateNewBeside(TemporaryNaming(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, scratch);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
}

void SetBeforeReplaceForTests(void (*call)(const char* temporary)) { s_beforeReplace = call; }

bool SaveBytesSafely(const char* path, const void* bytes, size_t size, const SaveOptions& options) {
    return SaveFileSafely(
        path, [bytes, size](FILE* stream) { return size == 0 || fwrite(bytes, 1, size, stream) == size; }, false, options);
}

}  // namespace files
