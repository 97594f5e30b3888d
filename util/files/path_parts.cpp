/*
 * Splits and tests paths held as ANSI text in the system code page, always walking a string from
 * its front one character at a time so that the trailing byte of a double-byte character is never
 * taken for a separator or a ':'. The name of a path starts just past its last separator or ':',
 * and steps are the runs between separators. Full and comparable forms come from the system's own
 * path expansion and its ordinal, case-blind comparison. Where the system cannot answer, the
 * functions give an empty string or false rather than fail.
 */
#include "files/path_parts.h"

#include <string.h>

#include <windows.h>

namespace files {

// A lead byte counts as two only when a byte follows it, so a walk never steps past the end: a
// lead byte at index 1 of a two-byte string is width 1.
size_t CharacterWidth(const std::string& text, size_t at) {
    return IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

namespace {

const char kSeparators[] = "\\/";

// Any byte of a double-byte character fails. The '\0' test is needed because strchr would match
// the terminator of characters.
bool IsOneOf(const std::string& text, size_t at, const char* characters) {
    return CharacterWidth(text, at) == 1 && text[at] != '\0' && strchr(characters, text[at]) != nullptr;
}

}  // namespace

// Every walk starts at the front: only from there is it known which bytes are trailing ones.
size_t FindCharacter(const std::string& text, const char* characters, size_t from) {
    for (size_t at = 0; at < text.size(); at += CharacterWidth(text, at))
        if (at >= from && IsOneOf(text, at, characters)) return at;
    return std::string::npos;
}

// "C:name" gives 2 and "a\b\" gives 4, the size, so its name is empty.
size_t NameStart(const std::string& path) {
    size_t start = 0;
    for (size_t at = 0; at < path.size(); at += CharacterWidth(path, at))
        if (IsOneOf(path, at, "\\/:")) start = at + 1;
    return start;
}

size_t NextSeparator(const std::string& path, size_t from) { return FindCharacter(path, kSeparators, from); }

std::string FolderPart(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string NamePart(const std::string& path) { return path.substr(NameStart(path)); }

// "C:" ends at its name start but is a drive, not a folder with a separator, so it is false; "C:\"
// is true.
bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && NameStart(path) == path.size() && path.back() != ':';
}

std::string WithClosingSeparator(const std::string& folder) {
    return folder.empty() || EndsWithSeparator(folder) ? folder : folder + '\\';
}

// Every separator ends a step, so "a\\b\" gives "a", "", "b" and "". There is always at least one
// step.
std::vector<std::string> Steps(const std::string& path) {
    std::vector<std::string> steps;
    size_t start = 0;
    for (size_t at = 0; at < path.size(); at += CharacterWidth(path, at)) {
        if (!IsOneOf(path, at, kSeparators)) continue;
        steps.push_back(path.substr(start, at - start));
        start = at + 1;
    }
    steps.push_back(path.substr(start));
    return steps;
}

bool HasParentStep(const std::string& path) {
    for (const std::string& step : Steps(path))
        if (step == "..") return true;
    return false;
}

bool NamesDevice(const std::wstring& step) {
    // The system looks at the name before its extension (or stream), blanks at its end dropped.
    std::wstring stem = step.substr(0, step.find_first_of(L".:"));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    // Only ASCII letters fold: the system's device names know no other case.
    for (wchar_t& ch : stem)
        if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    for (const wchar_t* name : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (stem == name) return true;
    // Only COM or LPT followed by one digit, ASCII or superscript one to three, names a port;
    // "COM10" has five letters and fails.
    if (stem.size() != 4 || (stem.compare(0, 3, L"COM") != 0 && stem.compare(0, 3, L"LPT") != 0)) return false;
    const wchar_t digit = stem[3];
    return (digit >= L'0' && digit <= L'9') || digit == 0x00B9 || digit == 0x00B2 || digit == 0x00B3;
}

std::wstring WideOfAnsi(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    // The first call measures. A failed conversion gives an empty string, as empty input does.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // A buffer too small makes the call return the size it needs, at least sizeof buffer, so an
    // overlong path yields empty.
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

bool StaysInside(const std::string& folder, const std::string& path) {
    const std::string fullFolder = WithClosingSeparator(FullPath(folder));
    const std::string fullPath = FullPath(path);
    if (fullFolder.empty() || fullPath.empty()) return false;
    // The folder's closing separator keeps "C:\abc" out of "C:\ab"; requiring a longer path keeps
    // the folder itself out. The comparison is byte-exact.
    return fullPath.size() > fullFolder.size() && fullPath.compare(0, fullFolder.size(), fullFolder) == 0;
}

std::wstring ComparableName(const std::string& path) {
    const std::string full = FullPath(path);
    return full.empty() ? std::wstring() : WideOfAnsi(full);
}

bool FileNameLess::operator()(const std::wstring& a, const std::wstring& b) const {
    // TRUE makes the comparison ignore case.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_LESS_THAN;
}

bool SameComparableName(const std::wstring& a, const std::wstring& b) {
    const FileNameLess less;
    return !less(a, b) && !less(b, a);
}

// A step that gives no wide text never names a device.
bool NamesDevice(const std::string& step) {
    const std::wstring wide = WideOfAnsi(step);
    return !wide.empty() && NamesDevice(wide);
}

bool HasDeviceStep(const std::string& path) {
    for (const std::string& step : Steps(path))
        if (NamesDevice(step)) return true;
    return false;
}

bool IsContainedRelativePath(const std::string& path) {
    // Neither the first byte nor a ':' (below every trailing byte of the code page) is ever the
    // second byte of a double-byte character.
    if (path.empty() || path[0] == '\\' || path[0] == '/') return false;
    if (path.find(':') != std::string::npos) return false;
    return !HasParentStep(path) && !HasDeviceStep(path);
}

bool IsAbsoluteFolder(const std::string& folder) {
    // Only the first three bytes are looked at byte by byte: a lead byte is never a separator or a
    // ':' and the first byte is never a trailing one.
    auto separator = [&](size_t at) { return at < folder.size() && (folder[at] == '\\' || folder[at] == '/'); };
    // OR-ing 0x20 folds an ASCII capital to lower case, so "C:\" and "c:\" both pass.
    if (folder.size() >= 3 && ((folder[0] | 0x20) >= 'a' && (folder[0] | 0x20) <= 'z') && folder[1] == ':')
        return separator(2);
    if (!separator(0) || !separator(1)) return false;
    // "\\.\" and "\\?\" open devices and the system's own name space, no share.
    const std::vector<std::string> steps = Steps(folder.substr(2));
    // "\\server\share" leaves the steps "server" and "share"; a server alone or an empty share
    // fails.
    return steps.size() >= 2 && !steps[0].empty() && steps[0] != "." && steps[0] != "?" && !steps[1].empty();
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
        // A full buffer means the name may have been cut, so it is doubled until 32768 bytes.
        if (path.size() >= 32768) return std::string();
        path.resize(path.size() * 2);
    }
}

std::string ModuleFolderAt(const void* address) {
    HMODULE module = nullptr;
    // The handle is not counted, so nothing has to free it.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return std::string();
    return ModuleFolder(module);
}

std::string FrontOf(const std::string& text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t width = CharacterWidth(text, end);
        // A character that would cross the limit is dropped whole: "a" then a double-byte
        // character, limit 2, gives "a".
        if (end + width > limit) break;
        end += width;
    }
    return text.substr(0, end);
}

}  // namespace files
