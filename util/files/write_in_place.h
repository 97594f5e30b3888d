// The save's last resort for a file that another program holds open: the new bytes written into
// the file itself, as a plain write would, without ever leaving it cut short by a full disk.
#pragma once

#include <windows.h>

namespace files {

// What a write into a held file left in it.
enum class InPlace {
    Written,  // the new bytes, whole
    OldKept,  // the old bytes and length: the write failed before any old byte changed
    Mixed,    // the write failed once old bytes were being written over: the file may hold new
              // bytes and old ones mixed
};

// Gives the file opened for writing as target exactly the bytes of the file opened for reading as
// source, copied a piece at a time. The target takes its new length before any old byte is
// overwritten: it grows by the source's part beyond its old end, so a disk that is full fails there
// and the target is cut back to its old length; it shrinks where the system lets it be cut. Once
// old bytes are being written over, the length never changes again. The whole file is locked
// first, every offset it could grow to included, and its old length read under the lock: a range
// another program locked refuses the write before any byte changes. Never throws; GetLastError
// tells the failure; both files stay open.
InPlace WriteInPlace(HANDLE target, HANDLE source);

// For tests only: the calls that write the target, flush it and lock it, so that a test can fail
// one (or throw from it, or change the file just before the lock) at the point it chooses. Null
// puts back the system's.
using WriteFileCall = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using FlushFileCall = BOOL(WINAPI*)(HANDLE);
using LockFileCall = BOOL(WINAPI*)(HANDLE, DWORD, DWORD, DWORD, DWORD, LPOVERLAPPED);
void SetInPlaceCallsForTests(WriteFileCall write, FlushFileCall flush, LockFileCall lock = nullptr);

}  // namespace files
