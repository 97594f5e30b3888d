// Changing an INI file through the profile calls without ever leaving it cut short: the calls change
// a copy of the file, and the copy's bytes then replace the file whole through the safe save.
#pragma once

#include <windows.h>

#include <functional>

// What a change does where the file is not there: refuses, or makes it as the profile calls would.
enum class IniFileAbsent { Refuse, Create };

// The profile calls that make the change, given the path of the copy to make them on; their
// result is the change's.
using IniEdit = std::function<BOOL(const char* copyPath)>;

// Changes the file at path (where the profile calls find it) under its lock: first the leftovers of
// its earlier saves and changes are removed, then its bytes go to a new scratch file beside it
// (under one of its saves' temporary names, held for the whole change), edit changes that copy
// with the profile calls (their own rules for sections, keys, deletions and encodings), and the
// copy's bytes replace the file through the safe save, with its wait for a program that holds the
// file. The scratch file is removed; one that a kill leaves is removed by the file's next change or
// save. No folder but the file's own is written. A change that leaves the bytes as they were
// writes nothing; where no file was there, nothing is made unless edit wrote something.
// FALSE, with GetLastError telling why, and the file as it was:
//   the lock is not had in time (ERROR_TIMEOUT); no file and absent is Refuse (ERROR_FILE_NOT_FOUND);
//   a read-only file (ERROR_ACCESS_DENIED); a file that cannot be read (the system's reason); the
//   file, or the changed copy, longer than kIniNamesFileByteLimit (ERROR_FILE_TOO_LARGE): such a
//   file is never read whole; the copy cannot be made beside the file, or the save fails (the save's
//   reason: after files::kErrorPartlyWritten the file, held by another program, holds new and old
//   bytes mixed until its next read or change finishes the save from its pending file).
// FALSE also when edit returns FALSE (with its error); what it did change is saved all the same,
// as the profile calls would have written it.
BOOL ChangeIniFile(const char* path, IniFileAbsent absent, const IniEdit& edit);
