// Writing a minidump of this process: the shell's and the software manager's crash filters.
#pragma once

#include <windows.h>

// Writes a normal minidump of this process to path (made anew), with the exception when given.
// False when the system's dump writer is missing or the file cannot be made or written.
bool WriteMiniDump(const char* path, EXCEPTION_POINTERS* exception);
