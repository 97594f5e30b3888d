/*
 * Reads a file's version resource and formats its fixed file version as dotted text; it returns an
 * empty string when the size query, the read or the root query fails.
 */
#include "FileVersion.h"

#include <windows.h>

#include <cstdio>
#include <vector>

std::string GetFileVersionText(const std::string& path) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) return std::string();
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return std::string();
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The root query "\\" gives the fixed block, and a block shorter than the structure counts as
    // no version; a high word and a low word of each half give, for MS 0x00020003 and LS
    // 0x00040005, the text 2.3.4.5.
    if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info || length < sizeof *info)
        return std::string();
    char text[64];
    snprintf(text, sizeof text, "版本:%d.%d.%d.%d", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
             HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
    return text;
}
