// The outside decoder lzma.exe ("lzma.exe d <in> <out>"), started by its full path with a hidden
// window and waited for.
#pragma once

#include <windows.h>

#include <string>

namespace launch {

// Runs tool (lzma.exe's full path) on input into output in folder (NULL: this process's current
// folder). Waits without a time limit, unless cancel is given and *cancel turns non-zero, which
// ends the tool. True when the tool started: its exit code in *exitCode (1 when it cannot be
// read). False when it could not start: the system's error number in *startError.
bool RunLzmaDecoder(const std::string& tool, const std::string& input, const std::string& output, const char* folder,
                    volatile LONG* cancel, DWORD* exitCode, DWORD* startError);

}  // namespace launch
