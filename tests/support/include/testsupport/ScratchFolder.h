// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends.
#pragma once

#include <string>

namespace testsupport {

class ScratchFolder {
public:
    // The folder's name starts with prefix (give a Chinese one to take paths through code page 936).
    explicit ScratchFolder(const std::string& prefix = "tavlen-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Full path with a trailing "\".
    const std::string& Path() const { return m_path; }
    // Makes a sub-folder (and those above it); its path with a trailing "\" ("" is the folder itself).
    std::string MakeFolder(const std::string& relative) const;
    // Writes the bytes as a file (relative name, its folders made) and returns its full path.
    std::string WriteFile(const std::string& relative, const std::string& content) const;
    // Copies sourceFolder + name to folder + name (folder defaults to this folder, where the folders
    // of a relative name are made); TRUE on success.
    bool CopyIn(const std::string& sourceFolder, const std::string& name, const std::string& folder = "") const;
    // Copies a file of the test program's folder (the build output) into folder.
    bool CopyFromBuild(const std::string& name, const std::string& folder = "") const;

private:
    std::string m_path;
};

}  // namespace testsupport
