// Log lines of the tool object's files that a read or a save failed on: which file, the system's
// reason, and what the file holds now.
#pragma once

// The file is there but could not be read: it is not saved over.
void LogUnreadFile(const char* label, const char* path, unsigned long error);

// What a failed save left, by its error, for the end of a log line: the old file as it was, or,
// after a write into a held file failed midway, new bytes and old ones mixed.
const char* UnsavedFileState(unsigned long error);

// The file could not be saved: the log line says what it holds now.
void LogUnsavedFile(const char* label, const char* path, unsigned long error);
