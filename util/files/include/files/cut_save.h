// A save into a file that another program holds open writes the new bytes into the file itself.
// Until that write is done, the whole new bytes wait beside it, flushed, in "<name>.#pending": a
// save cut short there (a kill, a power cut) is finished by the file's next read or save, so that
// every read sees the file as its last save or the one that was in flight, never a mix of both.
// This library's readers (ReadFileBytes, LoadXmlDocument, LoadXmlFile) and saves finish such a
// save themselves; a reader through other calls (the profile calls of INI files) asks here first.
#pragma once

#include <string>

namespace files {

// Finishes a save of path that was cut short while it wrote into the file, if one waits: its new
// bytes replace the file, or are written into it where another program holds it. Returns the path
// whose bytes are the file's last save: path itself, or its pending file where that save cannot be
// finished now (the file is held so that it cannot be written), whose bytes are then the ones to
// read. "" when a save under way still holds the pending file after kReplaceWaitMs
// (ERROR_SHARING_VIOLATION), or a pending file is there that cannot be opened: GetLastError then
// tells why, and the file's bytes are not known. Never throws.
std::string FinishCutSave(const char* path);

}  // namespace files
