// The system's temporary folder (TMP and TEMP, which GetTempPath reads) named as a test wants it
// while the object lives, a folder that is not there included, and given back after.
#pragma once

#include <string>

namespace testsupport {

class TemporaryFolderAt {
public:
    // folder carries its closing "\".
    explicit TemporaryFolderAt(const std::string& folder);
    ~TemporaryFolderAt();
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

    const std::string& Path() const { return m_folder; }

private:
    std::string m_folder;
    std::string m_tmp;  // the values given back, made before the flags that read them
    std::string m_temp;
    bool m_hadTmp;
    bool m_hadTemp;
};

}  // namespace testsupport
