// Log lines of the tool object's files that are left as they are: which file, and the system's
// reason.
#pragma once

// The file is there but could not be read: it is not saved over.
void LogUnreadFile(const char* label, const char* path, unsigned long error);

// The file could not be replaced: it stays as it was.
void LogUnsavedFile(const char* label, const char* path, unsigned long error);
