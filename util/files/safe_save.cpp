#include "files/safe_save.h"

#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <windows.h>

#include <atomic>
#include <new>
#include <string>

#include "files/held_file.h"
#include "files/path_parts.h"
#include "stream_on_handle.h"
#include "tagged_name.h"
#include "write_in_place.h"

namespace files {

namespace {

const char kTemporaryMark[] = ".~";
const char kTemporaryEnd[] = ".tmp";
const size_t kNumberDigits = 4;
const size_t kTagLength = sizeof kTemporaryMark - 1 + kNumberDigits + sizeof kTemporaryEnd - 1;
// A leftover younger than this may be another save of the same file on its way to the replace.
const ULONGLONG kLeftoverAgeMs = 60 * 1000;

// The error of the first failed step, or of a stream function that left none of its own.
DWORD FailureCode() {
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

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
    // Whether a name found in the folder is one of these files' tagged names.
    bool IsTaggedName(const std::string& name) const { return Tagged() && TaggedFront(name) == front; }

    // The front a name of the tagged shape is made of; "" for a name of any other shape.
    static std::string TaggedFront(const std::string& name) {
        if (name.size() <= kTagLength) return std::string();
        const char* tag = name.c_str() + name.size() - kTagLength;
        if (strncmp(tag, kTemporaryMark, 2) != 0 || _stricmp(tag + 2 + kNumberDigits, kTemporaryEnd) != 0)
            return std::string();
        for (size_t at = 2; at < 2 + kNumberDigits; ++at)
            if (!isxdigit(static_cast<unsigned char>(tag[at]))) return std::string();
        return name.substr(0, name.size() - kTagLength);
    }
};

// Makes a new temporary file beside the target (never one that is there) and opens it as a stream.
FILE* CreateTemporary(const TemporaryNaming& naming, bool text, std::string* made) {
    static std::atomic<unsigned long long> s_next(GetTickCount() ^ (GetCurrentProcessId() << 4));
    if (naming.digits == 0) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    const unsigned long long first = s_next.fetch_add(1);
    for (unsigned long long tried = 0; tried < naming.Count(); ++tried) {
        std::string path = naming.folder + naming.Name(first + tried);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                               (error == ERROR_ACCESS_DENIED && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
            if (taken) continue;
            SetLastError(error);
            return nullptr;
        }
        FILE* stream = StreamOnHandle(file, text ? _O_TEXT : _O_BINARY, text ? "w" : "wb");
        if (!stream) {
            const DWORD error = GetLastError();
            DeleteFileA(path.c_str());
            SetLastError(error);
            return nullptr;
        }
        made->swap(path);  // cannot throw: the file is made, and the caller removes it
        return stream;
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

// Whether another program has the target open. A refused replace alone does not tell, since a
// holder of the temporary file refuses it too. The temporary file is asked first: opening the
// target without sharing shuts its readers out for that moment, so it is only asked once nobody
// holds the temporary file.
bool TargetIsHeld(const std::string& temporary, const char* path) {
    return OpenAlone(temporary.c_str()) == ERROR_SUCCESS && OpenAlone(path) == ERROR_SHARING_VIOLATION;
}

enum class HeldWrite { NotTried, Written, Failed };

// The temporary file's bytes written into the held target. The temporary file is read through a
// handle that shares nothing, so no other program holds it, and that removes it when closed,
// whatever the write's outcome; its room on the disk is taken until then, so a disk without room
// for the target to grow as well fails the write before any old byte changes. NotTried when either
// file cannot be opened so.
HeldWrite WriteIntoHeld(const std::string& temporary, const char* path) {
    if (!TargetIsHeld(temporary, path)) return HeldWrite::NotTried;
    HANDLE target = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) return HeldWrite::NotTried;
    HANDLE source = CreateFileA(temporary.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (source == INVALID_HANDLE_VALUE) {
        CloseHandle(target);
        return HeldWrite::NotTried;
    }
    const InPlace outcome = WriteInPlace(target, source);
    const DWORD error = outcome == InPlace::Written ? ERROR_SUCCESS
                        : outcome == InPlace::Mixed ? kErrorPartlyWritten
                                                    : FailureCode();
    CloseHandle(source);
    CloseHandle(target);
    SetLastError(error);
    return outcome == InPlace::Written ? HeldWrite::Written : HeldWrite::Failed;
}

// Windows 7 and Wine replace no file that another handle holds open, whatever it shares. A holder
// that lets go within moments lets the replace through; one that holds on and shares writing, as
// fopen readers do, gets the new bytes written into the file itself (as a plain write would have);
// one that shares no writing is waited for, and the save fails if it never lets go.
bool ReplaceWith(const std::string& temporary, const char* path) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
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

// A temporary file that another program holds for a moment is waited for as a held target is; one
// held longer stays for the leftover rule of the file's next save.
void RemoveTemporary(const std::string& temporary) { RemoveFileWaiting(temporary.c_str(), kReplaceWaitMs); }

ULONGLONG AgeMs(const FILETIME& written) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG then = (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    const ULONGLONG current = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return current > then ? (current - then) / 10000 : 0;
}

// Temporary files of this file that a program left when it ended mid-save, or that another
// program held past a save's end. Done as far as memory allows: the save itself has succeeded.
void RemoveLeftovers(const TemporaryNaming& naming) {
    if (!naming.Tagged()) return;
    WIN32_FIND_DATAA found;
    HANDLE search = INVALID_HANDLE_VALUE;
    try {
        const std::string pattern = naming.folder + naming.front + kTemporaryMark + std::string(kNumberDigits, '?') + kTemporaryEnd;
        search = FindFirstFileA(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            if (!naming.IsTaggedName(found.cFileName) || AgeMs(found.ftLastWriteTime) < kLeftoverAgeMs) continue;
            DeleteFileA((naming.folder + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
    } catch (...) {
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// The save's steps. A temporary file it made is named in temporary, for the caller to remove when
// the save fails; only the names can throw, since the content is written and copied in pieces.
bool Save(const char* path, const WriteContent& write, bool text, std::string& temporary) {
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
    if (!stream || !WriteAndClose(stream, write) || !ReplaceWith(temporary, path)) return false;
    RemoveLeftovers(naming);
    return true;
}

}  // namespace

bool SaveFileSafely(const char* path, const WriteContent& write, bool text) {
    std::string temporary;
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
    if (!saved && !temporary.empty()) RemoveTemporary(temporary);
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
        return TemporaryNaming::TaggedFront(name);
    } catch (...) {
        return std::string();
    }
}

bool SaveBytesSafely(const char* path, const void* bytes, size_t size) {
    return SaveFileSafely(path, [bytes, size](FILE* stream) {
        return size == 0 || fwrite(bytes, 1, size, stream) == size;
    });
}

}  // namespace files
