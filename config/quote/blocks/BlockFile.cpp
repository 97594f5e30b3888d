#include "BlockFile.h"

#include <cstring>
#include <string>
#include <vector>

#include <files/damaged_aside.h>
#include <files/file_load.h>
#include <files/path_parts.h>
#include <files/safe_save.h>

#include "LogClient.h"

namespace {

const int kShortRecord = 8;
const int kLongRecord = 12;

// A file longer than any block was read as damaged (no securities), yet it may be the customer's
// block cut off from its end or grown by a fault: it is moved to a name of its own beside it before
// a block is saved in its place. False, with the system's reason, when it cannot be moved: then
// nothing may be saved over it.
bool KeepOutsizedBlockFileAside(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size <= kBlockFileByteLimit) return true;
    std::string keptAs;
    unsigned long error = 0;
    if (files::KeepDamagedFileAside(path, keptAs, &error)) {
        LogToService(LOG_ERROR, "Corvane", "block file %s is longer than %u bytes; it is kept as %s", path.GetString(),
                     static_cast<unsigned>(kBlockFileByteLimit), keptAs.c_str());
        return true;
    }
    LogToService(LOG_ERROR, "Corvane", "block file %s is longer than %u bytes and cannot be kept aside (error %lu); "
                 "the block is not saved over it", path.GetString(), static_cast<unsigned>(kBlockFileByteLimit), error);
    SetLastError(error);
    return false;
}

}  // namespace

BOOL IsSafeBlockName(const CString& name) {
    const int length = name.GetLength();
    if (length == 0 || name.Find("..") >= 0) return FALSE;
    const std::string text(name.GetString(), static_cast<size_t>(length));
    // The block's file is the name followed by ".BLK", whose device test is that of the name.
    if (files::NamesDevice(text)) return FALSE;
    // Windows drops trailing dots and spaces, which would name another file.
    if (text.back() == '.' || text.back() == ' ') return FALSE;
    // No trailing byte is that low; one may look like '\' or '|' and is part of its character.
    for (unsigned char byte : text)
        if (byte < 0x20) return FALSE;
    return files::FindCharacter(text, "\\/:*?\"<>|=") == std::string::npos ? TRUE : FALSE;
}

BOOL ReadBlockFile(const CString& path, CArray<CodeInfo*>* out) {
    std::string bytes;
    const files::FileLoad outcome = files::ReadFileBytes(path, bytes, kBlockFileByteLimit);
    // Taken as a damaged file: it is kept aside when a change of the block is saved.
    if (outcome == files::FileLoad::Damaged) {
        LogToService(LOG_ERROR, "Corvane", "block file %s is longer than %u bytes; it is not read",
                     path.GetString(), static_cast<unsigned>(kBlockFileByteLimit));
        return TRUE;
    }
    if (outcome != files::FileLoad::Loaded || bytes.empty()) return FALSE;
    // Shorter than its marker: an empty block.
    if (bytes.size() < sizeof(int32_t)) return TRUE;
    int32_t marker = 0;
    memcpy(&marker, bytes.data(), sizeof marker);
    const size_t recordSize = marker == BLOCK_MARKER_SHORT ? kShortRecord : marker == BLOCK_MARKER_LONG ? kLongRecord : 0;
    if (recordSize == 0) return TRUE;
    const size_t count = (bytes.size() - sizeof marker) / recordSize;
    for (size_t i = 0; i < count; ++i) {
        const char* record = bytes.data() + sizeof marker + i * recordSize;
        CodeInfo* code = new CodeInfo;
        memcpy(&code->codeType, record, sizeof code->codeType);
        memcpy(code->code, record + 2, sizeof code->code);
        out->Add(code);
    }
    return TRUE;
}

BOOL WriteBlockFile(const CString& path, const CArray<CodeInfo*>& codes) {
    std::vector<unsigned char> bytes(sizeof(int32_t) + kShortRecord * static_cast<size_t>(codes.GetSize()), 0);
    const int32_t marker = BLOCK_MARKER_SHORT;
    memcpy(bytes.data(), &marker, sizeof marker);
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        unsigned char* record = bytes.data() + sizeof marker + i * kShortRecord;
        memcpy(record, &codes[i]->codeType, sizeof codes[i]->codeType);
        memcpy(record + 2, codes[i]->code, strnlen(codes[i]->code, sizeof codes[i]->code));
    }
    if (!KeepOutsizedBlockFileAside(path)) return FALSE;
    return files::SaveBytesSafely(path, bytes.data(), bytes.size()) ? TRUE : FALSE;
}
