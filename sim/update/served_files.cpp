/*
 * Decides what body the update simulator sends for a requested path and produces it. ResolveBody
 * checks that the path stays under the root, then chooses between LZMA-alone data for configured
 * paths, a file list with its "auto" checksums and sizes filled in, or a plain file streamed from
 * disk. LZMA data is cached in memory by disk path and file content. Body carries either bytes in
 * memory or a disk path, and BodyBytes turns either into bytes. Sizes filled into lists come from
 * TransferSize, which follows the same LZMA-or-plain choice.
 */
#include "served_files.h"

#include <windows.h>
#include <stdio.h>

#include <map>
#include <mutex>
#include <vector>

#include <files/path_parts.h>
#include <lzma.h>
#include <tinyxml.h>

namespace updatesim {

namespace {

bool ReadFile(const std::string& path, std::string* bytes) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    char block[65536];
    size_t read;
    bytes->clear();
    while ((read = fread(block, 1, sizeof block, file)) > 0) bytes->append(block, read);
    fclose(file);
    return true;
}

long long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Gives -1 for a missing path or a folder; otherwise the size is joined from its two 32-bit
    // halves.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Paths stay under the root: no "..", no ':' and no backslash.
bool SafePath(const std::string& path) {
    // The path must start with '/'. Any "..", even inside a name such as "a..b", is rejected.
    if (path.empty() || path[0] != '/') return false;
    if (path.find("..") != std::string::npos || path.find(':') != std::string::npos) return false;
    return files::FindCharacter(path, "\\") == std::string::npos;
}

std::string DiskPath(const SimConfig& config, const std::string& path) {
    // Root and path are joined, and slashes become backslashes. For example, root "C:\sim\served"
    // and "/pkg/a.bin" give "C:\sim\served\pkg\a.bin".
    std::string disk = config.root + path;
    for (char& ch : disk)
        if (ch == '/') ch = '\\';
    return disk;
}

bool EncodeLzmaAlone(const std::string& plain, std::string* encoded) {
    lzma_options_lzma options;
    // Uses compression preset 6; a nonzero return means the preset could not be set.
    if (lzma_lzma_preset(&options, 6)) return false;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK) return false;
    // The output buffer is 1.5 times the input plus 64 KiB, so one LZMA_FINISH call can finish. A
    // 100000-byte file gets 215536 bytes. If the output does not fit, the result is not
    // LZMA_STREAM_END and false is returned.
    encoded->assign(plain.size() + plain.size() / 2 + 65536, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(plain.data());
    stream.avail_in = plain.size();
    stream.next_out = reinterpret_cast<uint8_t*>(&(*encoded)[0]);
    stream.avail_out = encoded->size();
    lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    size_t produced = encoded->size() - stream.avail_out;
    lzma_end(&stream);
    if (result != LZMA_STREAM_END) return false;
    encoded->resize(produced);
    return true;
}

// Encoded files by path and content, so a repeated request does not encode again.
std::mutex g_cacheLock;
// Keeps the plain content next to the encoding so that a changed file is detected and encoded
// again.
std::map<std::string, std::pair<std::string, std::string>> g_encoded;

// The file is read on every call, and the cache is used only when its content is identical. The
// lock is released while encoding, so two threads may encode the same file, and the last store
// wins.
bool LzmaBody(const std::string& disk, std::string* encoded) {
    std::string plain;
    if (!ReadFile(disk, &plain)) return false;
    {
        std::lock_guard<std::mutex> hold(g_cacheLock);
        auto found = g_encoded.find(disk);
        if (found != g_encoded.end() && found->second.first == plain) {
            *encoded = found->second.second;
            return true;
        }
    }
    if (!EncodeLzmaAlone(plain, encoded)) return false;
    std::lock_guard<std::mutex> hold(g_cacheLock);
    g_encoded[disk] = std::make_pair(plain, *encoded);
    return true;
}

// The size of what the simulator sends for a path; -1 when nothing.
long long TransferSize(const SimConfig& config, const std::string& path) {
    // For LZMA paths the size is that of the encoded data, which may require encoding the file
    // now.
    if (config.lzmaPaths.count(path)) {
        std::string encoded;
        return LzmaBody(DiskPath(config, path), &encoded) ? static_cast<long long>(encoded.size()) : -1;
    }
    return FileSize(DiskPath(config, path));
}

// Fills checksum="auto" and size="auto" of a list's "file" elements from the files it names,
// relative to the list's own folder on the server. False when the text is no list to fill.
bool FillList(const SimConfig& config, const std::string& path, std::string* text) {
    // A quick text check skips parsing for lists without any "auto" value.
    if (text->find("\"auto\"") == std::string::npos) return false;
    TiXmlDocument document;
    document.Parse(text->c_str());
    TiXmlElement* root = document.RootElement();
    if (document.Error() || !root) return false;
    // "/lists/files.xml" gives the folder "/lists". serverpath and servername are appended after a
    // slash exactly as written, with nothing added between them.
    std::string folder = path.substr(0, path.rfind('/'));
    for (TiXmlElement* file = root->FirstChildElement("file"); file; file = file->NextSiblingElement("file")) {
        const char* serverPath = file->Attribute("serverpath");
        const char* serverName = file->Attribute("servername");
        std::string served = folder + "/" + (serverPath ? serverPath : "") + (serverName ? serverName : "");
        const char* checksum = file->Attribute("checksum");
        unsigned int crc = 0;
        // The checksum is replaced only when the file can be read, as eight uppercase hex digits;
        // otherwise "auto" is left in place.
        if (checksum && std::string(checksum) == "auto" && FileCrc32(DiskPath(config, served), &crc)) {
            char hex[16];
            snprintf(hex, sizeof hex, "%08X", crc);
            file->SetAttribute("checksum", hex);
        }
        const char* size = file->Attribute("size");
        if (size && std::string(size) == "auto")
            file->SetAttribute("size", std::to_string(TransferSize(config, served)).c_str());
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    *text = printer.Str();
    return true;
}

}  // namespace

// Reads 1 MiB blocks and chains lzma_crc32 from a starting value of 0. An empty file gives 0.
bool FileCrc32(const std::string& path, unsigned int* crc) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    uint32_t value = 0;
    std::vector<uint8_t> block(1 << 20);
    size_t read;
    while ((read = fread(block.data(), 1, block.size(), file)) > 0)
        value = lzma_crc32(block.data(), read, value);
    fclose(file);
    *crc = value;
    return true;
}

bool BodyBytes(const Body& body, std::string* bytes) {
    // An empty file name means the body is held in memory.
    if (body.file.empty()) {
        *bytes = body.bytes;
        return true;
    }
    return ReadFile(body.file, bytes);
}

bool ResolveBody(const SimConfig& config, const std::string& path, Body* body) {
    if (!SafePath(path)) return false;
    std::string disk = DiskPath(config, path);
    // LZMA paths are served from memory; a file that cannot be read or encoded makes nothing
    // served there.
    if (config.lzmaPaths.count(path)) {
        if (!LzmaBody(disk, &body->bytes)) return false;
        body->size = static_cast<long long>(body->bytes.size());
        return true;
    }
    long long size = FileSize(disk);
    if (size < 0) return false;
    // Only .xml files under 16 MiB are read for filling. A list without "auto", or one that does
    // not parse, falls through and is streamed unchanged.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".xml") == 0 && size < 16 * 1024 * 1024) {
        std::string text;
        if (ReadFile(disk, &text) && FillList(config, path, &text)) {
            body->bytes = text;
            body->size = static_cast<long long>(text.size());
            return true;
        }
    }
    body->file = disk;
    body->size = size;
    return true;
}

}  // namespace updatesim
