#include "files/path_parts.h"

#include <windows.h>

namespace files {

size_t NameStart(const std::string& path) {
    size_t start = 0;
    for (size_t at = 0; at < path.size(); ++at) {
        const char ch = path[at];
        if (IsDBCSLeadByte(static_cast<BYTE>(ch)) && at + 1 < path.size()) {
            ++at;  // the trailing byte may be 0x5C; it is no separator
        } else if (ch == '\\' || ch == '/' || ch == ':') {
            start = at + 1;
        }
    }
    return start;
}

size_t NextSeparator(const std::string& path, size_t from) {
    for (size_t at = 0; at < path.size(); ++at) {
        const char ch = path[at];
        if (IsDBCSLeadByte(static_cast<BYTE>(ch)) && at + 1 < path.size())
            ++at;
        else if (at >= from && (ch == '\\' || ch == '/'))
            return at;
    }
    return std::string::npos;
}

std::string FolderPart(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string NamePart(const std::string& path) { return path.substr(NameStart(path)); }

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && NameStart(path) == path.size() && path.back() != ':';
}

std::string ModuleFolder(HMODULE module) {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) {
            path.resize(length);
            return FolderPart(path);
        }
        if (path.size() >= 32768) return std::string();
        path.resize(path.size() * 2);
    }
}

std::string FrontOf(const std::string& text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t width = IsDBCSLeadByte(static_cast<BYTE>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    return text.substr(0, end);
}

}  // namespace files
