// Scratch folders and files for the companion tests: a fresh folder under the temporary folder,
// removed with everything in it at the end, and the folder of the running test program.
#pragma once

#include <string>

namespace imtest {

// Folder of the test program with a trailing "\"; the built libraries and programs are there.
std::string BuildFolder();

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Full path with a trailing "\".
    const std::string& Path() const { return path_; }
    // Makes a sub-folder (and those above it) and returns its path with a trailing "\".
    std::string MakeFolder(const std::string& relative) const;
    // Copies a file of the build folder into the given folder under the same name.
    bool CopyFromBuild(const std::string& name, const std::string& folder) const;

private:
    std::string path_;
};

}  // namespace imtest
