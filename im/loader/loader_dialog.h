// The loader's hidden dialog: signs the account in to PZ.dll and lives until the library reports
// that its connection has ended (message 1134 with 0, 0) or the window is closed.
#pragma once

#include <windows.h>

namespace pzloader {

constexpr UINT WM_IM_NOTIFY = 1134;
constexpr size_t kAccountBuffer = 50;  // at most 49 characters and the terminating zero

// Creates the dialog for the account and runs its message loop until the dialog ends.
void RunLoaderDialog(HINSTANCE instance, const char* account);

}  // namespace pzloader
