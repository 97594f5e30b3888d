// The library's record of what it was asked, for tests: "k9sdk.log" beside k9sdk.dll, one line
// per call, each starting with the calling process's id. Passwords never reach it.
#pragma once

#include <string>

namespace k9sdk {

// Writes the line at once, after any lines still waiting.
void RecordCall(const std::string& line);
// For calls made once per request: the line waits in memory and goes out with the next line
// written at once, with a later one of these once 64 have gathered or the first has waited a
// second, or when the library is unloaded. Opening the file for every request cost more than
// the request itself, and the file cannot stay open: tests delete it while the library is loaded.
void RecordFrequentCall(const std::string& line);
// The value as the record shows it: passwords as "***" (or "" when empty), others unchanged.
std::string RecordedValue(const std::string& key, const std::string& value);

}  // namespace k9sdk
