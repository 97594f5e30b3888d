// CSqueezelLib: the binding of the outside file compression library Squeezel.dll. Only the
// in-memory decompression is used; the library stays loaded as long as the binding lives.
#pragma once

#include <string>

#include "DllHolder.h"

class CSqueezelLib {
public:
    CSqueezelLib();

    // 0, or -1 when the library cannot be loaded (libraryPath is a full path).
    int Load(const char* libraryPath);
    // The whole decompressed text of file: 0 ok; -1 when the length query fails; -1000 without
    // the library's entry point; otherwise the library's result of the second call.
    int DecompressToString(const char* file, std::string& out);

private:
    typedef int(__stdcall* SqueezelFn)(const char* source, const char* target);
    typedef int(__stdcall* FileDecompressFn)(const char* source, const char* target);
    typedef int(__stdcall* FileDecompressToStringFn)(const char* file, char** buffer, int* length);

    CDllHolder m_dll;
    SqueezelFn m_squeezel;
    FileDecompressFn m_fileDecompress;
    FileDecompressToStringFn m_fileDecompressToString;
};
