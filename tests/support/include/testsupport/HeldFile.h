// A file that another program holds open for as long as this object lives, with the access it asks
// for and sharing only what it is given (0: nothing), as a virus scanner, a backup program or one
// about to rename the file may: a program that opens it afterwards is refused with a sharing
// violation unless both sharings allow it.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

class HeldFile {
public:
    explicit HeldFile(const std::string& path, DWORD share = 0, DWORD access = GENERIC_READ)
        : m_file(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { Close(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return m_file; }
    void Close() {
        if (IsOpen()) CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};

}  // namespace testsupport
