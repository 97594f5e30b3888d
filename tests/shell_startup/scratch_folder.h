// Scratch folders for the start-up tests: a fresh folder under the temporary folder, removed
// with everything in it at the end.
#pragma once

#include <string>

namespace shelltest {

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// Folder of the running program with a trailing "\".
std::string ProgramFolder();

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Full path with a trailing "\".
    const std::string& Path() const { return path_; }
    // Makes a sub-folder (and those above it); returns its path with a trailing "\" ("" is the folder itself).
    std::string MakeFolder(const std::string& relative) const;
    // Copies a file into the folder under the same name.
    bool CopyIn(const std::string& sourceFolder, const std::string& name) const;

private:
    std::string path_;
};

}  // namespace shelltest
