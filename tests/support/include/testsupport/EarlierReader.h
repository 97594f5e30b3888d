// A program that opened a file before it was saved and reads it still, as the quote client holds
// the block and settings files it reads: it shares reading and writing but not deleting, so the
// file cannot be replaced while it is held. Whatever a save does, the reader must find the old
// file whole; a file rewritten in place shows it something else.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

class EarlierReader {
public:
    explicit EarlierReader(const std::string& path)
        : m_file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~EarlierReader() { Close(); }
    EarlierReader(const EarlierReader&) = delete;
    EarlierReader& operator=(const EarlierReader&) = delete;

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    void Close() {
        if (IsOpen()) CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

    // Everything the reader finds from the start of the file it holds.
    std::string ReadAll() const {
        std::string content;
        if (!IsOpen() || SetFilePointer(m_file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return content;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(m_file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
        return content;
    }

private:
    HANDLE m_file;
};

}  // namespace testsupport
