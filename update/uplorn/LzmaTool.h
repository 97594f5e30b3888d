// The outside decoder lzma.exe ("lzma.exe d <in> <out>"), started by its full path from the
// program folder with a hidden window.
#pragma once

#include <windows.h>

#include <string>

// True when the tool ran and ended with code 0. Waits without a time limit unless *cancel turns
// non-zero, which ends the tool.
bool RunLzmaDecoder(const CString& programFolder, const std::string& input, const std::string& output,
                    volatile LONG* cancel);
