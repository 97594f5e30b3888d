#include "file_chunk_handler.h"

#include <algorithm>

#include <windows.h>

#include <stdlib.h>

#include <map>
#include <mutex>
#include <utility>

#include <files/path_parts.h>
#include <tinyxml.h>

namespace middlewaresim {

namespace {

struct FileServerSettings {
    std::string root;  // with a trailing "\"
    int delayMs = 0;
    int delayFrom = 0;
    int dropAfter = -1;
    int wrongStartAt = -1;
    int noDataAt = -1;
    int dataTypeAt = -1;
    char dataType = 'S';
};

int IntAttribute(const TiXmlElement* element, const char* name, int fallback) {
    const char* text = element->Attribute(name);
    return text ? atoi(text) : fallback;
}

bool IsAbsolute(const std::string& path) {
    return (!path.empty() && (path[0] == '\\' || path[0] == '/')) || path.find(':') != std::string::npos;
}

// False when the scenario has no <files> element.
bool ReadSettings(const Scenario& scenario, FileServerSettings* settings) {
    const TiXmlElement* root = scenario.Root();
    const TiXmlElement* files = root ? root->FirstChildElement("files") : nullptr;
    if (!files) return false;
    std::string folder = files->Attribute("root") ? files->Attribute("root") : "";
    if (!IsAbsolute(folder)) folder = files::FolderPart(root->GetDocument()->Value()) + folder;
    settings->root = files::WithClosingSeparator(folder);
    settings->delayMs = IntAttribute(files, "delay_ms", 0);
    settings->delayFrom = IntAttribute(files, "delay_from", 0);
    settings->dropAfter = IntAttribute(files, "drop_after", -1);
    settings->wrongStartAt = IntAttribute(files, "wrong_start_at", -1);
    settings->noDataAt = IntAttribute(files, "no_data_at", -1);
    settings->dataTypeAt = IntAttribute(files, "data_type_at", -1);
    const char* dataType = files->Attribute("data_type");
    if (dataType && *dataType) settings->dataType = *dataType;
    return true;
}

// A relative path below the root: no drive or ':', no leading separator, no ".." step.
bool IsSafeServerPath(const std::string& path) { return !IsAbsolute(path) && !files::HasParentStep(path); }

// Reads up to length bytes from start and the file's whole size; false when it cannot be opened.
bool ReadServerSlice(const std::string& path, long long start, long long length, std::string* slice,
                     long long* fileSize) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    slice->clear();
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) != 0;
    *fileSize = ok ? size.QuadPart : -1;
    if (ok && start >= 0 && start <= *fileSize && length > 0) {
        long long count = std::min(length, *fileSize - start);
        slice->resize(static_cast<size_t>(count));
        // Positioned, then one read with no buffering in between. (A read at an offset given with
        // the call costs one more round trip to the emulation layer's server.)
        LARGE_INTEGER at;
        at.QuadPart = start;
        DWORD read = 0;
        ok = count == 0 || (count <= 0x7fffffff && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                            ReadFile(file, &(*slice)[0], static_cast<DWORD>(count), &read, nullptr) && read == count);
    }
    CloseHandle(file);
    return ok && *fileSize >= 0;
}

// The slice as a vc_data column of the type carries it: raw bytes or a text whole (a text ends at
// its first zero byte), a character its first byte, a number its length.
std::string DataOfType(std::string slice, char type) {
    if (type == 'R' || type == 'S') return slice;
    if (type == 'C') return slice.substr(0, 1);
    return std::to_string(slice.size());
}

Reply FailureRows(int errorNo, const std::string& info) {
    Reply reply;
    reply.result = 1;
    k9wire::PackTable table;
    table.columns = {{"error_no", 'I'}, {"error_info", 'S'}};
    table.rows.push_back({std::to_string(errorNo), info});
    reply.rows.push_back(table);
    return reply;
}

// The slice a link is expected to ask for next, read while its client handles the last one: the
// client asks for one chunk at a time, so the file is read off the way between the two.
struct ReadAhead {
    int link = 0;
    std::string path;
    long long start = -1;
    long long length = 0;
    std::string bytes;
    long long fileSize = 0;
    FILETIME written = {};
};

std::mutex g_readAheadLock;
ReadAhead g_readAhead;  // one at a time: the last link to download

bool FileStamp(const std::string& path, long long* size, FILETIME* written) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    *size = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    *written = data.ftLastWriteTime;
    return true;
}

// The slice read ahead for this request, when it still matches the file on disk.
bool TakeReadAhead(int link, const std::string& path, long long start, long long length, std::string* slice,
                   long long* fileSize) {
    ReadAhead ahead;
    {
        std::lock_guard<std::mutex> hold(g_readAheadLock);
        if (g_readAhead.link != link || g_readAhead.path != path || g_readAhead.start != start ||
            g_readAhead.length != length)
            return false;
        ahead = std::move(g_readAhead);
        g_readAhead = ReadAhead();
    }
    long long size = 0;
    FILETIME written = {};
    if (!FileStamp(path, &size, &written) || size != ahead.fileSize ||
        CompareFileTime(&written, &ahead.written) != 0)
        return false;
    *slice = std::move(ahead.bytes);
    *fileSize = ahead.fileSize;
    return true;
}

void ReadNextSlice(int link, const std::string& path, long long start, long long length) {
    ReadAhead ahead;
    ahead.link = link;
    ahead.path = path;
    ahead.start = start;
    ahead.length = length;
    long long size = 0;
    // Stamped before reading: a change while reading shows as a different stamp at the next take.
    if (!FileStamp(path, &size, &ahead.written) ||
        !ReadServerSlice(path, start, length, &ahead.bytes, &ahead.fileSize) || ahead.fileSize != size)
        return;
    std::lock_guard<std::mutex> hold(g_readAheadLock);
    g_readAhead = std::move(ahead);
}

// The index of this 65023 request among those of its link.
int TakeRequestIndex(int link) {
    static std::mutex lock;
    static std::map<int, int> counts;
    std::lock_guard<std::mutex> hold(lock);
    return counts[link]++;
}

}  // namespace

bool ServedFilePath(const Scenario& scenario, const std::string& relative, std::string* path) {
    FileServerSettings settings;
    if (!ReadSettings(scenario, &settings) || relative.empty() || !IsSafeServerPath(relative)) return false;
    *path = settings.root + relative;
    return true;
}

Reply HandleFileChunk(const Request& request, const Scenario& scenario) {
    int index = TakeRequestIndex(request.link);
    FileServerSettings settings;
    if (!ReadSettings(scenario, &settings)) return FailureRows(-3, "模拟器没有文件目录");
    if (settings.dropAfter >= 0 && index >= settings.dropAfter) {
        Reply reply;
        reply.answer = false;
        reply.closeLink = true;
        return reply;
    }

    std::string serverPath = request.Field("vc_svr_path");
    std::string serverFile = request.Field("vc_svr_file");
    const std::string relative = files::WithClosingSeparator(serverPath) + serverFile;
    if (serverFile.empty() || !IsSafeServerPath(relative)) return FailureRows(-2, "非法的文件路径:" + relative);
    // Only the asked slice is read: a large file is served chunk by chunk without rereading it.
    long long start = atoll(request.Field("l_start_pos").c_str());
    long long length = atoll(request.Field("l_data_length").c_str());
    std::string slice;
    long long fileSize = 0;
    const std::string path = settings.root + relative;
    if (!TakeReadAhead(request.link, path, start, length, &slice, &fileSize) &&
        !ReadServerSlice(path, start, length, &slice, &fileSize)) {
        return FailureRows(-1, "文件不存在:" + relative);
    }
    if (start < 0 || start > fileSize || length <= 0) return FailureRows(-4, "请求位置超出文件:" + relative);
    bool last = start + static_cast<long long>(slice.size()) >= fileSize;

    Reply reply;
    if (settings.delayMs > 0 && index >= settings.delayFrom) reply.delayMs = settings.delayMs;
    long long answeredStart = index == settings.wrongStartAt ? start + 1 : start;
    k9wire::PackTable table;
    table.columns.push_back({"l_start_pos", 'I'});
    const char dataType = index == settings.dataTypeAt ? settings.dataType : 'R';
    if (index != settings.noDataAt) table.columns.push_back({"vc_data", dataType});
    table.columns.push_back({"l_last_piece", 'I'});
    std::vector<std::string> row;
    row.push_back(std::to_string(answeredStart));
    if (index != settings.noDataAt) row.push_back(DataOfType(std::move(slice), dataType));
    row.push_back(last ? "1" : "0");
    table.rows.push_back(std::move(row));
    reply.rows.push_back(std::move(table));
    if (!last && start >= 0 && length > 0) {
        const int link = request.link;
        const long long next = start + length;
        reply.afterAnswer = [link, path, next, length] { ReadNextSlice(link, path, next, length); };
    }
    return reply;
}

}  // namespace middlewaresim
