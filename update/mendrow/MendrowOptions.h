// The patch installer's options: what its command line says, with the defaults of a start from
// a host program's folder (source and destination both Mendrow's own folder).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct MendrowOptions {
    std::string source;        // never ends with a separator
    std::string destination;
    std::string version;       // empty: DisplayVersion is not written
    std::string registryLocation;
    std::string followUp;      // empty: the list's autorun
    bool followUpOn = false;
    bool show = true;
    bool wantMutex = false;    // -mutex was given
    std::string completeness;  // the path whose existence says the staging is complete
};

// The installation mutex that the main program refuses to start beside.
extern const char kInstallMutexName[];

// Reads the switches (arguments after the program's name) over the defaults of ownFolder.
MendrowOptions ParseMendrowArguments(const std::vector<std::string>& arguments, const std::string& ownFolder);

// The folder of the running program without a trailing separator.
std::string OwnFolder();

// The two folder mutex names probed at start: folder + "Tavlen.exe" and folder + "UpdaterMutex",
// lower-cased, with every backslash, slash, point and colon removed.
std::vector<std::string> FolderMutexNames(const std::string& ownFolder);
