// The tool object's files that are not saved over, and their log lines: which file, the system's
// reason, what the file holds now or the name the old bytes are kept under.
#pragma once

// The file is there but could not be read: it is not saved over.
void LogUnreadFile(const char* label, const char* path, unsigned long error);

// What a failed save left, by its error, for the end of a log line: the old file as it was, or,
// after a write into a held file failed midway, new bytes and old ones mixed.
const char* UnsavedFileState(unsigned long error);

// The file could not be saved: the log line says what it holds now.
void LogUnsavedFile(const char* label, const char* path, unsigned long error);

// The file is there but does not read as what it should hold: it is moved aside, and the log gives
// the name it is kept under. False when it stays where it is (logged with the system's reason):
// then nothing may be saved over it.
bool KeepDamagedFile(const char* label, const char* path);
