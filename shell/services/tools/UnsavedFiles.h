// The tool object's files that are not saved over, and their log lines: which file, and the
// system's reason or the name the old bytes are kept under.
#pragma once

// The file is there but could not be read: it is not saved over.
void LogUnreadFile(const char* label, const char* path, unsigned long error);

// The file could not be replaced: it stays as it was.
void LogUnsavedFile(const char* label, const char* path, unsigned long error);

// The file is there but does not read as what it should hold: it is moved aside, and the log gives
// the name it is kept under. False when it stays where it is (logged with the system's reason):
// then nothing may be saved over it.
bool KeepDamagedFile(const char* label, const char* path);
