/*
 * For as long as a FaultReport lives, it installs an unhandled-exception filter that writes the
 * case last given to Describe to standard error. It then hands the fault on to the filter it
 * replaced. The destructor restores that filter.
 */
#include "fault_report.h"

#include <windows.h>

#include <string.h>

namespace packtest {

namespace {

// Written before each case and read only on the crash path, which must not allocate.
char g_case[512];
LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;

// Writes to the raw handle directly, so the crash path allocates nothing.
void WriteError(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(strlen(text)), &written,
              nullptr);
}

LONG WINAPI NameTheCase(EXCEPTION_POINTERS* exception) {
    WriteError("\nFaulted while reading: ");
    WriteError(g_case);
    WriteError("\n");
    return g_previous ? g_previous(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

FaultReport::FaultReport() {
    g_case[0] = '\0';
    g_previous = SetUnhandledExceptionFilter(NameTheCase);
}

FaultReport::~FaultReport() {
    SetUnhandledExceptionFilter(g_previous);
    g_previous = nullptr;
}

void FaultReport::Describe(const std::string& text) {
    // Keeps at most 511 bytes, leaving room for the terminator; a 600-byte text is cut to its
    // first 511.
    size_t length = text.size() < sizeof g_case - 1 ? text.size() : sizeof g_case - 1;
    memcpy(g_case, text.data(), length);
    g_case[length] = '\0';
}

}  // namespace packtest
