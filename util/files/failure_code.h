// The error a failed step of this library reports.
#pragma once

#include <windows.h>

namespace files {

// The error of the first failed step, or a write fault where the step (a stream function) left
// none of its own.
inline DWORD FailureCode() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

}  // namespace files
