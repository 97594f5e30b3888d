/*
 * Writes a failed check's condition to the debugger output as one prefixed line.
 */
#include "pack_check.h"

#include <windows.h>

namespace bundrel {

void ReportFailedCheck(const char* condition) {
    OutputDebugStringA("Bundrel: check failed: ");
    OutputDebugStringA(condition);
    OutputDebugStringA("\n");
}

}  // namespace bundrel
