// A file that is there but does not read as what it should hold (cut short by a crash, or caught
// while another program writes into it) may still hold what the customer wants: before a new file
// is saved under its name, it is moved to a name of its own beside it.
#pragma once

#include <string>

namespace files {

// Moves path to the first free name of path + ".damaged", ".damaged1", ... ".damaged99" (a name
// taken by a file or a folder is passed over; nothing is ever replaced). In a folder too long for
// that, the file's name is cut short before the tag as a temporary file's is, never inside a
// double-byte character. True with the name used in keptAs. False when the file stays where it is,
// with the system's reason in *error (when given): ERROR_FILE_EXISTS when every name is taken,
// ERROR_FILENAME_EXCED_RANGE when the folder leaves no room for a name.
bool KeepDamagedFileAside(const char* path, std::string& keptAs, unsigned long* error = nullptr);

}  // namespace files
