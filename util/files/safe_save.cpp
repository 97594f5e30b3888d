#include "files/safe_save.h"

#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <windows.h>

#include <atomic>
#include <new>
#include <string>

#include "failure_code.h"
#include "files/held_file.h"
#include "files/path_parts.h"
#include "save_seam.h"
#include "stream_on_handle.h"
#include "tagged_name.h"
#include "through_handle.h"
#include "write_in_place.h"

namespace files {

namespace {

// A save holds its temporary file open, sharing no deletion, from its making to its replace or
// removal. Builds before that closed it before the replace and named it with the older mark: a
// file of that shape is only known to be left behind by its age. Both tags are as long, so that
// one front serves both.
const char kTemporaryMark[] = ".#";
const char kOlderMark[] = ".~";
const char kTemporaryEnd[] = ".tmp";
const size_t kNumberDigits = 4;
const size_t kTagLength = sizeof kTemporaryMark - 1 + kNumberDigits + sizeof kTemporaryEnd - 1;
static_assert(sizeof kTemporaryMark == sizeof kOlderMark, "one front for both shapes");
// A leftover of the older shape younger than this may be an older build's save on its way to
// the replace.
const ULONGLONG kLeftoverAgeMs = 60 * 1000;
// How each tag reads in a folder search: the mark, the digits and the end.
const char kEitherTagPattern[] = ".?????.tmp";

// The shapes a name can have: a temporary name of this build's saves, one of an older build's,
// or none.
enum class Shape { None, Held, Older };

// How the temporary files of one file are named: its name, cut where the folder leaves no room,
// then the tag. A folder so long that not even the tag fits leaves a bare number of as many hex
// digits as there is room for.
struct TemporaryNaming {
    std::string folder;
    std::string front;    // the name's front part; empty for bare numbers
    size_t digits = 0;    // hex digits of the number

    explicit TemporaryNaming(const std::string& path)
        : folder(FolderPart(path)), front(FrontBeforeTag(folder, NamePart(path), kTagLength)) {
        const size_t room = NameRoom(folder);
        if (room > kTagLength) {
            digits = kNumberDigits;
        } else {
            digits = room < 8 ? room : 8;
        }
    }
    bool Tagged() const { return !front.empty(); }
    // How many different names there are.
    unsigned long long Count() const { return 1ull << (4 * digits); }
    std::string Name(unsigned long long number) const {
        char text[16];
        const unsigned long value = static_cast<unsigned long>(number & (Count() - 1));  // at most eight digits
        snprintf(text, sizeof text, "%0*lx", static_cast<int>(digits), value);
        return Tagged() ? front + kTemporaryMark + text + kTemporaryEnd : std::string(text);
    }
    // The shape of a name found in the folder when it is one of these files' tagged names.
    Shape ShapeOfOwn(const std::string& name) const {
        std::string of;
        const Shape shape = Tagged() ? ShapeOf(name, &of) : Shape::None;
        return of == front ? shape : Shape::None;
    }

    // The shape of a name, and the front it is made of where it has one ("" where it has none).
    static Shape ShapeOf(const std::string& name, std::string* front) {
        front->clear();
        if (name.size() <= kTagLength) return Shape::None;
        const char* tag = name.c_str() + name.size() - kTagLength;
        const size_t markLength = sizeof kTemporaryMark - 1;
        const Shape shape = strncmp(tag, kTemporaryMark, markLength) == 0 ? Shape::Held
                            : strncmp(tag, kOlderMark, markLength) == 0  ? Shape::Older
                                                                         : Shape::None;
        if (shape == Shape::None || _stricmp(tag + markLength + kNumberDigits, kTemporaryEnd) != 0) return Shape::None;
        for (size_t at = markLength; at < markLength + kNumberDigits; ++at)
            if (!isxdigit(static_cast<unsigned char>(tag[at]))) return Shape::None;
        *front = name.substr(0, name.size() - kTagLength);
        return shape;
    }
};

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

// Makes a new temporary file beside the target (never one that is there), held by temporary, and
// opens it as a stream of its own.
FILE* CreateTemporary(const TemporaryNaming& naming, bool text, Temporary* temporary) {
    static std::atomic<unsigned long long> s_next(GetTickCount() ^ (GetCurrentProcessId() << 4));
    if (naming.digits == 0) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    const unsigned long long first = s_next.fetch_add(1);
    for (unsigned long long tried = 0; tried < naming.Count(); ++tried) {
        std::string path = naming.folder + naming.Name(first + tried);
        // Read for a write into a held file, DELETE for the rename and removal through the handle.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                               (error == ERROR_ACCESS_DENIED && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
            if (taken) continue;
            SetLastError(error);
            return nullptr;
        }
        temporary->held = file;
        temporary->path.swap(path);  // cannot throw: the file is made, and the caller removes it
        HANDLE own = INVALID_HANDLE_VALUE;
        if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
            return nullptr;
        return StreamOnHandle(own, text ? _O_TEXT : _O_BINARY, text ? "w" : "wb");
    }
    SetLastError(ERROR_FILE_EXISTS);
    return nullptr;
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

// Opens the file without sharing and closes it again: ERROR_SUCCESS when no other handle has it
// open, ERROR_SHARING_VIOLATION when one has, else why it cannot be opened.
DWORD OpenAlone(const char* path) {
    HANDLE probe = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(probe);
    return ERROR_SUCCESS;
}

enum class HeldWrite { NotTried, Written, Failed };

// The temporary file's bytes written into the target that another program holds, read through the
// save's own handle, which shares nothing; the temporary file is removed then, whatever the write's
// outcome, and its room on the disk is taken until then, so a disk without room for the target to
// grow as well fails the write before any old byte changes. Only a target that is itself held is
// written into: the rename through the save's handle is refused by nothing else, so the target is
// opened without sharing (shutting its readers out for that moment) only once a rename was.
// NotTried when the target is not held so or cannot be opened for writing.
HeldWrite WriteIntoHeld(Temporary& temporary, const char* path) {
    if (OpenAlone(path) != ERROR_SHARING_VIOLATION) return HeldWrite::NotTried;
    HANDLE target = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) return HeldWrite::NotTried;
    const InPlace outcome = WriteInPlace(target, temporary.held);
    const DWORD error = outcome == InPlace::Written ? ERROR_SUCCESS
                        : outcome == InPlace::Mixed ? kErrorPartlyWritten
                                                    : FailureCode();
    CloseHandle(target);
    SetLastError(error);
    Discard(temporary);
    return outcome == InPlace::Written ? HeldWrite::Written : HeldWrite::Failed;
}

// Windows 7 and Wine replace no file that another handle holds open, whatever it shares. A holder
// that lets go within moments lets the replace through; one that holds on and shares writing, as
// fopen readers do, gets the new bytes written into the file itself (as a plain write would have);
// one that shares no writing is waited for, and the save fails if it never lets go. The temporary
// file is renamed through the handle that holds it (the rename MoveFileEx makes within a folder),
// so it is never let go before it has replaced the file.
bool ReplaceWith(Temporary& temporary, const char* path) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (RenameThroughHandle(temporary.held, path)) {
            CloseHandle(temporary.held);
            temporary.held = INVALID_HANDLE_VALUE;
            temporary.path.clear();
            return true;
        }
        const DWORD error = GetLastError();
        const ULONGLONG waited = GetTickCount64() - start;
        if (IsHeldError(error) && waited >= kInPlaceAfterMs) {
            const HeldWrite written = WriteIntoHeld(temporary, path);
            if (written != HeldWrite::NotTried) return written == HeldWrite::Written;
        }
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
bool RemoveLeftover(const std::string& path, Shape shape, const FILETIME& written) {
    if (shape == Shape::None || (shape == Shape::Older && AgeMs(written) < kLeftoverAgeMs)) return false;
    return DeleteFileA(path.c_str()) != FALSE;
}

// Temporary files of this file that a program left when it ended mid-save. Done as far as memory
// allows: the save itself has succeeded.
void RemoveLeftovers(const TemporaryNaming& naming) {
    if (!naming.Tagged()) return;
    WIN32_FIND_DATAA found;
    HANDLE search = INVALID_HANDLE_VALUE;
    try {
        const std::string pattern = naming.folder + naming.front + kEitherTagPattern;
        search = FindFirstFileA(pattern.c_str(), &found);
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
bool Save(const char* path, const WriteContent& write, bool text, Temporary& temporary) {
    if (!path || !*path || NamePart(path).empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Windows refuses to replace a read-only file; say so before writing anything, on every system.
    // A folder of that name is never replaced either.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const TemporaryNaming naming(path);
    FILE* stream = CreateTemporary(naming, text, &temporary);
    if (!stream || !WriteAndClose(stream, write)) return false;
    if (s_beforeReplace) s_beforeReplace(temporary.path.c_str());
    if (!ReplaceWith(temporary, path)) return false;
    RemoveLeftovers(naming);
    return true;
}

}  // namespace

bool SaveFileSafely(const char* path, const WriteContent& write, bool text) {
    Temporary temporary;
    bool saved = false;
    DWORD error = ERROR_SUCCESS;
    try {
        saved = Save(path, write, text, temporary);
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
        return front;
    } catch (...) {
        return std::string();
    }
}

bool RemoveSaveLeftover(const char* path) {
    if (!path) return false;
    try {
        std::string front;
        const Shape shape = TemporaryNaming::ShapeOf(NamePart(path), &front);
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (shape == Shape::None || !GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        return RemoveLeftover(path, shape, data.ftLastWriteTime);
    } catch (...) {
        return false;
    }
}

void SetBeforeReplaceForTests(void (*call)(const char* temporary)) { s_beforeReplace = call; }

bool SaveBytesSafely(const char* path, const void* bytes, size_t size) {
    return SaveFileSafely(path, [bytes, size](FILE* stream) {
        return size == 0 || fwrite(bytes, 1, size, stream) == size;
    });
}

}  // namespace files
