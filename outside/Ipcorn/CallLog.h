// What the stand-in was asked, kept for tests, and the switch that makes one entry point fail.
#pragma once

#include <string>

namespace ipcorn {

// Appends one line: the entry point's name and its arguments.
void RecordCall(const std::string& line);
std::string CallLogText();
void ClearCallLog();

// The entry point that is to fail ("" for none).
void SetFailure(const char* entryPoint);
bool ShouldFail(const char* entryPoint);

}  // namespace ipcorn
