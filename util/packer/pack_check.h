// Reports a broken precondition of a pack operation with the library's diagnostic text; the
// caller then refuses the call.
#pragma once

namespace bundrel {

// Sends the text to the debugger's output; it never stops the caller.
void ReportFailedCheck(const char* condition);

}  // namespace bundrel
