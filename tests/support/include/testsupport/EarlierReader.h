// A program that opened a file before it was saved and reads it still, as the quote client holds
// the block and settings files it reads: it shares reading and writing, as fopen does (this program's
// own readers share deleting too). Such a file cannot be replaced while it is held, so a
// save writes the new bytes into it in place: the reader finds the old file until the write
// begins, the new one once it is done, and in between, or after a write that failed midway,
// new bytes and old ones mixed.
#pragma once

#include <windows.h>

#include <string>

#include "testsupport/HeldFile.h"

namespace testsupport {

class EarlierReader : public HeldFile {
public:
    explicit EarlierReader(const std::string& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE)
        : HeldFile(path, share) {}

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
