// A test's way into the safe save between its steps, for a program that is to end mid-save.
#pragma once

namespace files {

// For tests only: call is called with the temporary file's path once the content is written and
// closed, just before the replace; null calls nothing.
void SetBeforeReplaceForTests(void (*call)(const char* temporary));

}  // namespace files
