// The save's road into a file that cannot simply be replaced: its whole new bytes wait in the
// file's pending file, held open by the save, until they are in the file, so that a save cut at
// any moment is finished from there by the next read or save (see files/cut_save.h).
#pragma once

#include <windows.h>

#include <string>

namespace files {

// What a finish left in the file.
enum class Finished {
    Done,       // the file holds the pending file's bytes, and the pending file is gone
    Untouched,  // this finish changed no byte of the file (it may still hold a cut save's mix)
    Mixed,      // the write into the held file failed part way: the file holds a mix
};

// Puts the bytes of the pending file open as pending (read and DELETE access, shared with no one)
// in place of path. A read-only pending file, or a read-only file at path, makes a read-only
// result that is only ever replaced whole: the file's attribute is cleared just before the
// replace, and given back when the replace does not happen. Otherwise a file that another program
// holds, sharing writing, gets the bytes written into it once kInPlaceAfterMs have passed, and
// the pending file is removed. A holder is waited for until kReplaceWaitMs have passed since
// since (a tick count: when the file was first found held, or now). pending stays open: after Done
// it names no file. GetLastError tells the failure otherwise.
Finished FinishFromPending(HANDLE pending, const char* path, ULONGLONG since);

// Whether the file at path is held by another program that shares writing, so that a save can
// only write into it.
bool HeldSharingWriting(const char* path);

}  // namespace files
