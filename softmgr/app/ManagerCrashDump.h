// The software manager's unhandled-exception filter: a minidump in "Dump\" beside the program,
// named by the local time; the process then ends.
#pragma once

#include <windows.h>

LONG WINAPI ManagerCrashDumpFilter(EXCEPTION_POINTERS* exception);
