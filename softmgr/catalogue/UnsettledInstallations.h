// The patch installer's installations from a program's download folders that were begun and are
// neither finished nor undone, or whose journal cannot be read (another program holds it past the
// wait): the next installation of the program waits until they are settled.
#pragma once

#include <string>
#include <vector>

struct UnsettledInstallation {
    std::string folder;    // the download folder, with a trailing "\"
    std::string version;   // the version it is named for; "" for the program's own folder
};

// The most entries of a program's folder looked at.
const size_t kMaxDownloadFolderEntries = 4096;

// Looks in programFolder (root\<id>\, with its trailing "\") and in the folders in it that are named
// for a version (numbers and dots only; links are not followed), programFolder first, then the
// versions from the oldest. False, finding nothing, when the folder holds more entries than the
// bound, so that some could not be looked at.
bool FindUnsettledInstallations(const std::string& programFolder, std::vector<UnsettledInstallation>* found);

// Orders versions by their numbers, part by part (a missing part before any number).
bool VersionBefore(const std::string& a, const std::string& b);
