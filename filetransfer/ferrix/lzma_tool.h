// The outside decoder lzma.exe ("lzma.exe d <in> <out>"), started by its full path from the
// library's folder with a hidden window, waited for without a time limit.
#pragma once

#include <windows.h>

#include <string>

namespace ferrix {

// True when the tool ran and ended; its exit code in *exitCode. False when it could not start
// (the system's error number in *startError).
bool RunLzmaDecoder(const std::string& input, const std::string& output, DWORD* exitCode,
                    DWORD* startError);

// Full path of the tool: the library's folder and "lzma.exe".
std::string LzmaToolPath();

}  // namespace ferrix
