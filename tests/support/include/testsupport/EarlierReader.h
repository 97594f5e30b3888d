// A program that opened a file before it was saved and reads it still, as the quote client holds
// the block and settings files it reads: it shares reading and writing but not deleting, so the
// file cannot be replaced while it is held. Whatever a save does, the reader must find the old
// file whole; a file rewritten in place shows it something else.
#pragma once

#include <windows.h>

#include <string>

#include "testsupport/HeldFile.h"

namespace testsupport {

class EarlierReader : public HeldFile {
public:
    explicit EarlierReader(const std::string& path) : HeldFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE) {}

    // Everything the reader finds from the start of the file it holds.
    std::string ReadAll() const {
        std::string content;
        if (!IsOpen() || SetFilePointer(Handle(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return content;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(Handle(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
        return content;
    }
};

}  // namespace testsupport
