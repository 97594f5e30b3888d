// The unhandled-exception filter of the main program: a minidump in "Dump\" beside the
// executable named by the local time, a box that names the file, and the folder opened.
#pragma once

#include <windows.h>

#include <functional>

#include "fw/String.h"

// The process's filter: dump, box, open the folder, end the process.
LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS* exception);

// Writes the dump of the current process with the exception of the current thread into
// "<folder of the executable>\Dump\(<%Y-%m-%d-%H-%M-%S>).dmp"; returns the file's path, empty on failure.
CString WriteCrashDump(EXCEPTION_POINTERS* exception);

// Opens a folder in the shell; tests replace it so that no file browser starts.
typedef std::function<void(const CString& folder)> CrashFolderOpener;
void SetCrashFolderOpener(CrashFolderOpener opener);
