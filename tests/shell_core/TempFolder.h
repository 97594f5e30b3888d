// A fresh folder under the system's temporary folder, with a Chinese name so that paths go
// through the ANSI code page too; removed with everything in it when the test ends.
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing backslash.
    const std::string& Path() const { return m_path; }
    // Writes the bytes as a file in the folder and returns its full path.
    std::string WriteFile(const char* name, const std::string& content) const;

private:
    std::string m_path;
};

// The whole content of a file, or an empty text when it cannot be read.
std::string ReadWholeFile(const std::string& path);
