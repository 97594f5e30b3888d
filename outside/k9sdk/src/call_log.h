// The library's record of what it was asked, for tests: "k9sdk.log" beside k9sdk.dll, one line
// per call, each starting with the calling process's id. Passwords never reach it.
#pragma once

#include <string>

namespace k9sdk {

void RecordCall(const std::string& line);
// The value as the record shows it: passwords as "***" (or "" when empty), others unchanged.
std::string RecordedValue(const std::string& key, const std::string& value);

}  // namespace k9sdk
