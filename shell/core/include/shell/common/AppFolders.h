// Folders of the running program, on which every path of the system is built, and the
// process environment as text.
#pragma once

#include "fw/Collections.h"
#include "fw/String.h"

// Data subfolders of the program folder, by kind (GetDataFolder).
enum DataFolderKind : UINT {
    DATA_FOLDER_CONFIG = 0,    // "config\"
    DATA_FOLDER_FACE = 1,      // "face\"
    DATA_FOLDER_SETTING = 2,   // "Setting\"
    DATA_FOLDER_BLOCK = 3,     // "Block\"
    DATA_FOLDER_DATA = 4,      // "Data\"
    DATA_FOLDER_INFODATA = 5,  // "InfoData\"
};

// Full path of the process's executable.
CString GetExeFilePath();
// The executable's folder with its trailing backslash.
CString GetAppFolder();
// GetAppFolder() plus the data subfolder of that kind; empty for an unknown kind.
CString GetDataFolder(UINT kind);
// Appends every NAME=VALUE entry of the process environment to out.
void GetEnvironmentList(CStringArray* out);
// Every environment entry followed by a line feed.
CString GetEnvironmentText();
