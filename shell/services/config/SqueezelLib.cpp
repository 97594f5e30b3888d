/*
 * Binds the compression library's exports after loading it; Load succeeds once the library loads
 * even if an export is missing, and DecompressToString then answers -1000.
 */
#include "SqueezelLib.h"

#include <new>

CSqueezelLib::CSqueezelLib() : m_squeezel(nullptr), m_fileDecompress(nullptr), m_fileDecompressToString(nullptr) {}

int CSqueezelLib::Load(const char* libraryPath) {
    if (m_dll.Load(libraryPath) != 0) return -1;
    m_squeezel = reinterpret_cast<SqueezelFn>(m_dll.GetProc("Squeezel"));
    m_fileDecompress = reinterpret_cast<FileDecompressFn>(m_dll.GetProc("FileDecompress"));
    m_fileDecompressToString = reinterpret_cast<FileDecompressToStringFn>(m_dll.GetProc("FileDecompressToString"));
    return 0;
}

int CSqueezelLib::DecompressToString(const char* file, std::string& out) {
    out.clear();
    if (!m_fileDecompressToString) return -1000;
    int length = 0;
    // The first call, with no buffer, only asks for the text length.
    if (m_fileDecompressToString(file, nullptr, &length) != 0 || length < 0) return -1;
    try {
        // One byte more than the length for the terminator the library writes; e.g. length 100
        // gives 101 bytes.
        out.assign(static_cast<size_t>(length) + 1, '\0');
    } catch (const std::bad_alloc&) {
        return -1;
    }
    char* storage = &out[0];
    // Passed in as the length from the first call; what comes back is taken as the bytes written.
    int filled = length;
    int result = m_fileDecompressToString(file, &storage, &filled);
    if (result != 0) {
        out.clear();
        return result;
    }
    // The text itself, without the terminator the library wrote.
    out.resize(filled >= 0 && filled <= length ? static_cast<size_t>(filled) : static_cast<size_t>(length));
    return 0;
}
