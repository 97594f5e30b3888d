/*
 * Packs a byte string into a self-describing container and unpacks it back. The header holds a
 * four-byte mark, a format version and a method (16-bit little-endian each), then the plain
 * length, compressed length and CRC-32 of the plain bytes (32-bit little-endian each). One zlib
 * stream at best compression follows. Unpack checks every header field and returns content only
 * when the stream fills exactly the declared length, uses up exactly the remaining bytes and
 * matches the CRC. Whole-file reads and writes go through Win32 handles, and every function
 * returns an SQZ_ code that ResultText turns into a phrase.
 */
#include "SqueezelFormat.h"

#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <new>

#include "Squeezel.h"

namespace squeezel {

namespace {

const char kMark[4] = {'S', 'Q', 'Z', 'L'};
const unsigned kVersion = 1;
const unsigned kMethodZlib = 8;

void PutU16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& out, unsigned long value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Little-endian: bytes are taken from the highest address down, so the pair 0x01 0x00 reads as 1.
unsigned long GetLE(const std::string& in, size_t at, int bytes) {
    unsigned long value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + i]);
    return value;
}

unsigned long Crc(const std::string& bytes) {
    // crc32 with a null buffer returns the starting value that the real run needs.
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

}  // namespace

int Pack(const std::string& plain, std::string& packed) {
    if (plain.size() > kMaxFileBytes) return SQZ_ERR_TOO_LARGE;
    // compressBound is zlib's worst case, so compress2 cannot run out of room. It then rewrites
    // capacity with the size actually produced.
    uLongf capacity = compressBound(static_cast<uLong>(plain.size()));
    std::string body(capacity, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&body[0]), &capacity, reinterpret_cast<const Bytef*>(plain.data()),
                  static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION) != Z_OK)
        return SQZ_ERR_MEMORY;
    body.resize(capacity);

    // assign replaces anything already in packed, so the output always starts with the mark.
    packed.assign(kMark, sizeof kMark);
    PutU16(packed, kVersion);
    PutU16(packed, kMethodZlib);
    PutU32(packed, static_cast<unsigned long>(plain.size()));
    PutU32(packed, static_cast<unsigned long>(body.size()));
    PutU32(packed, Crc(plain));
    packed += body;
    return SQZ_OK;
}

int Unpack(const std::string& packed, std::string& plain) {
    // Cleared first, so every failing return leaves plain empty.
    plain.clear();
    if (packed.size() < kHeaderBytes) return SQZ_ERR_TOO_SHORT;
    if (std::memcmp(packed.data(), kMark, sizeof kMark) != 0) return SQZ_ERR_NOT_PACKED;
    if (GetLE(packed, 4, 2) != kVersion || GetLE(packed, 6, 2) != kMethodZlib) return SQZ_ERR_VERSION;
    unsigned long plainLength = GetLE(packed, 8, 4);
    unsigned long packedLength = GetLE(packed, 12, 4);
    unsigned long crc = GetLE(packed, 16, 4);
    // The declared body length must equal the bytes after the header exactly; trailing or missing
    // bytes are refused before inflating.
    if (packedLength != packed.size() - kHeaderBytes) return SQZ_ERR_SIZE;
    if (plainLength > kMaxFileBytes) return SQZ_ERR_TOO_LARGE;

    // One spare byte: a stream longer than declared then shows as a wrong length, not a full buffer.
    std::string out(plainLength + 1, '\0');
    uLongf produced = static_cast<uLongf>(out.size());
    uLong consumed = static_cast<uLong>(packedLength);
    // uncompress2 reports through consumed how much input it used, so a stream that ends early
    // shows up in the check below.
    int status = uncompress2(reinterpret_cast<Bytef*>(&out[0]), &produced,
                             reinterpret_cast<const Bytef*>(packed.data() + kHeaderBytes), &consumed);
    if (status != Z_OK || produced != plainLength || consumed != packedLength) return SQZ_ERR_DATA;
    out.resize(plainLength);
    if (Crc(out) != crc) return SQZ_ERR_CHECKSUM;
    // Only a fully checked result reaches the caller.
    plain.swap(out);
    return SQZ_OK;
}

int ReadWholeFile(const char* path, std::string& bytes) {
    bytes.clear();
    // Other handles may keep the file open for writing while it is read.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return SQZ_ERR_OPEN;
    int result = SQZ_OK;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size)) {
        result = SQZ_ERR_READ;
    } else if (static_cast<unsigned long long>(size.QuadPart) > kMaxFileBytes) {
        result = SQZ_ERR_TOO_LARGE;
    } else {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD done = 0;
        size_t at = 0;
        while (at < bytes.size()) {
            // A read of zero bytes before the expected size means the file shrank, and it counts
            // as a read error rather than an endless loop.
            if (!ReadFile(file, &bytes[at], static_cast<DWORD>(bytes.size() - at), &done, nullptr) || done == 0) {
                result = SQZ_ERR_READ;
                break;
            }
            at += done;
        }
    }
    CloseHandle(file);
    // On any error the caller gets no partial content.
    if (result != SQZ_OK) bytes.clear();
    return result;
}

int WriteWholeFile(const char* path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return SQZ_ERR_WRITE;
    bool ok = true;
    size_t at = 0;
    while (ok && at < bytes.size()) {
        DWORD done = 0;
        ok = WriteFile(file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &done, nullptr) && done > 0;
        at += done;
    }
    // CloseHandle runs even after a failed write, and a failed close also counts as failure.
    ok = CloseHandle(file) && ok;
    if (ok) return SQZ_OK;
    // A failed write does not leave a partial file behind.
    DeleteFileA(path);
    return SQZ_ERR_WRITE;
}

const char* ResultText(int result) {
    switch (result) {
    case SQZ_OK: return "ok";
    case SQZ_ERR_ARGUMENT: return "missing file name or length";
    case SQZ_ERR_OPEN: return "file cannot be opened";
    case SQZ_ERR_READ: return "file cannot be read";
    case SQZ_ERR_WRITE: return "file cannot be written";
    case SQZ_ERR_TOO_SHORT: return "file shorter than the header";
    case SQZ_ERR_NOT_PACKED: return "not a packed file";
    case SQZ_ERR_VERSION: return "unknown format version or method";
    case SQZ_ERR_SIZE: return "packed length disagrees with the file";
    case SQZ_ERR_TOO_LARGE: return "file or content too large";
    case SQZ_ERR_DATA: return "compressed data damaged";
    case SQZ_ERR_CHECKSUM: return "content checksum mismatch";
    case SQZ_ERR_BUFFER: return "buffer missing or too small";
    case SQZ_ERR_MEMORY: return "out of memory";
    // Codes outside the known set get a generic phrase rather than a null pointer.
    default: return "unknown error";
    }
}

}  // namespace squeezel
