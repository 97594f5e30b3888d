#include "finished_file.h"

#include <windows.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "file_crc32.h"
#include "files/decoded_size.h"
#include "files/safe_save.h"
#include "library_state.h"
#include "lzma_tool.h"

namespace ferrix {

namespace {

// A record without a CRC (0) is not checked; the catalogue gives one for every real file.
bool ChecksumKnown(const FtsFileInfo& file) { return file.CRC != 0; }

bool ChecksumMatches(int jobId, const FtsFileInfo& file, const std::string& path, uint32_t actual) {
    uint32_t expected = static_cast<uint32_t>(file.CRC);
    if (actual == expected) return true;
    WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件%s校验失败，期望CRC:%u,实际CRC:%u\n", jobId, path.c_str(),
             expected, actual);
    return false;
}

bool FileChecksumMatches(int jobId, const FtsFileInfo& file, const std::string& path) {
    if (!ChecksumKnown(file)) return true;
    uint32_t crc = 0;
    if (CalcFileCrc32(path.c_str(), &crc) != 0) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件%s无法计算CRC\n", jobId, path.c_str());
        return false;
    }
    return ChecksumMatches(jobId, file, path, crc);
}

// Replaces the finished file with a whole, checked one; a failed move leaves the old file.
bool Replace(int jobId, const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return true;
    WriteLog(FTS_LOG_INFO, "JOBID=%d, 文件重命名失败:%s,TO: %s\n", jobId, from.c_str(), to.c_str());
    return false;
}

int MoveIntoPlace(int jobId, const FtsFileInfo& file, const LocalFilePaths& paths) {
    if (!FileChecksumMatches(jobId, file, paths.temporary)) return -1;
    return Replace(jobId, paths.temporary, paths.finished) ? 0 : -1;
}

// The whole compressed file, refused unread when it is larger than any download decodes from.
bool ReadCompressedFile(const std::string& path, std::vector<unsigned char>* bytes) {
    FILE* stream = fopen(path.c_str(), "rb");
    if (!stream) {
        WriteLog(FTS_LOG_ERROR, "文件%s, fopen错误:%s", path.c_str(), strerror(errno));
        return false;
    }
    bool whole = _fseeki64(stream, 0, SEEK_END) == 0;
    const long long size = whole ? _ftelli64(stream) : -1;
    whole = size >= 0 && _fseeki64(stream, 0, SEEK_SET) == 0;
    if (whole && size > static_cast<long long>(files::kLargestCompressedFile)) {
        WriteLog(FTS_LOG_ERROR, "文件%s大小%I64d超过压缩文件上限%u，拒绝解压\n", path.c_str(), size,
                 files::kLargestCompressedFile);
        fclose(stream);
        return false;
    }
    if (whole) {
        try {
            bytes->resize(static_cast<size_t>(size));
            whole = size == 0 || fread(bytes->data(), 1, bytes->size(), stream) == bytes->size();
        } catch (const std::bad_alloc&) {
            WriteLog(FTS_LOG_ERROR, "文件%s[size:%I64d]读入内存失败: 内存不足\n", path.c_str(), size);
            fclose(stream);
            return false;
        }
    }
    if (!whole) WriteLog(FTS_LOG_ERROR, "文件%s, fopen错误:%s", path.c_str(), strerror(errno));
    fclose(stream);
    return whole;
}

// The system's text for an error number, without its line end.
std::string ErrorText(DWORD error) {
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) text[--length] = '\0';
    return length > 0 ? std::string(text) : std::to_string(static_cast<unsigned>(error));
}

// Writes the decoded bytes as the finished file; a write that fails leaves what was there before,
// unless a write into a file another program held open failed midway: that may leave new bytes
// and old ones mixed.
int WriteFinished(const std::string& path, const unsigned char* bytes, unsigned int length) {
    if (!files::SaveBytesSafely(path.c_str(), bytes, length)) {
        WriteLog(FTS_LOG_ERROR, "文件%s写入错误，错误:%s", path.c_str(), ErrorText(GetLastError()).c_str());
        return -1;
    }
    return 0;
}

void RemoveTemporary(const std::string& path) {
    if (!DeleteFileA(path.c_str())) {
        WriteLog(FTS_LOG_ERROR, "文件%s删除失败，错误号:%d", path.c_str(), static_cast<int>(GetLastError()));
    }
}

int DecodeWithLibrary(int jobId, const FtsFileInfo& file, const LocalFilePaths& paths,
                      QvUncompressFunc uncompress, QvFreeFunc release) {
    std::vector<unsigned char> input;
    if (!ReadCompressedFile(paths.temporary, &input)) return -1;
    unsigned char* output = nullptr;
    unsigned int outputLength = 0;
    int result = uncompress(input.data(), static_cast<unsigned int>(input.size()), &output, &outputLength);
    if (result != 0) {
        WriteLog(FTS_LOG_ERROR, "文件%s解压错误，错误返回值:%d", paths.temporary.c_str(), result);
        if (output && release) release(output);
        return -1;
    }
    WriteLog(FTS_LOG_INFO, "文件%s[size:%d]解压成功[size:%d]", paths.temporary.c_str(),
             static_cast<int>(input.size()), static_cast<int>(outputLength));
    int placed = -1;
    if (!ChecksumKnown(file) ||
        ChecksumMatches(jobId, file, paths.finished, BufferCrc32(output, outputLength))) {
        placed = WriteFinished(paths.finished, output, outputLength);
    }
    if (placed == 0) RemoveTemporary(paths.temporary);
    if (release) release(output);
    return placed;
}

// The tool decodes beside the finished file, which is replaced only by a whole, checked result: a
// decoding that fails or brings other bytes than the record's leaves the old file as it was.
int DecodeWithTool(int jobId, const FtsFileInfo& file, const LocalFilePaths& paths) {
    DWORD exitCode = 0;
    DWORD startError = 0;
    if (!RunLzmaDecoder(paths.temporary, paths.decoded, &exitCode, &startError)) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 解压程序%s启动失败，错误号:%u\n", jobId, LzmaToolPath().c_str(),
                 static_cast<unsigned>(startError));
        return -1;
    }
    if (exitCode != 0) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件%s解压失败，解压程序返回:%u\n", jobId, paths.temporary.c_str(),
                 static_cast<unsigned>(exitCode));
        DeleteFileA(paths.decoded.c_str());
        return -1;
    }
    if (!FileChecksumMatches(jobId, file, paths.decoded) || !Replace(jobId, paths.decoded, paths.finished)) {
        DeleteFileA(paths.decoded.c_str());
        return -1;
    }
    if (!DeleteFileA(paths.temporary.c_str())) {
        WriteLog(FTS_LOG_ERROR, "文件%s删除失败，错误号:%d", paths.temporary.c_str(),
                 static_cast<int>(GetLastError()));
        return -1;
    }
    return 0;
}

}  // namespace

int PutFileInPlace(int jobId, const FtsFileInfo& file, const LocalFilePaths& paths) {
    if (!file.IsCompress) return MoveIntoPlace(jobId, file, paths);
    if (QvUncompressFunc uncompress = Uncompressor()) {
        return DecodeWithLibrary(jobId, file, paths, uncompress, OutputReleaser());
    }
    return DecodeWithTool(jobId, file, paths);
}

}  // namespace ferrix
