// A path's folder and name. Paths are in the ANSI code page (GBK here), where the second byte of
// over a hundred characters is 0x5C, the byte of '\': a split never looks at a trailing byte.
#pragma once

#include <stddef.h>

#include <windows.h>

#include <string>
#include <vector>

namespace files {

// How many bytes the character at offset at takes: 2 for a lead byte with a byte after it, else 1.
size_t CharacterWidth(const std::string& text, size_t at);

// The first of the given characters at or after from that is a character of its own (never the
// trailing byte of a double-byte character); npos when none.
size_t FindCharacter(const std::string& text, const char* characters, size_t from = 0);

// Where the name begins: just after the last '\', '/' or ':' of the path that is a character of
// its own; 0 when the path has no folder part.
size_t NameStart(const std::string& path);

// The first '\' or '/' at or after from that is a character of its own; npos when none.
size_t NextSeparator(const std::string& path, size_t from = 0);

// The folder part, with its closing separator: "D:\" for "D:\r.xml", "a\b\" for "a\b\c.xml",
// "" for "c.xml".
std::string FolderPart(const std::string& path);

// The name after the folder part: "c.xml" for "a\b\c.xml", "" for "a\b\".
std::string NamePart(const std::string& path);

// Whether the path ends in a '\' or '/' that is a character of its own.
bool EndsWithSeparator(const std::string& path);

// The folder with a closing '\' added unless it ends in a separator already; "" stays "".
std::string WithClosingSeparator(const std::string& folder);

// The parts between separators, in order: "a", "", "b" for "a\\b"; one empty step for "".
std::vector<std::string> Steps(const std::string& path);

// The text in the wide characters the system's ANSI calls turn it into before they open anything;
// empty when it has none.
std::wstring WideOfAnsi(const std::string& text);

// The full form of the path as the system's opens resolve it (separators, "." steps and a name's
// trailing dots and blanks); "" when it has none.
std::string FullPath(const std::string& path);

// Whether the full form of path lies strictly inside the full form of folder.
bool StaysInside(const std::string& folder, const std::string& path);

// The path as the system tells files apart: its full form in the wide characters the system
// opens; empty when it has none. Compare two with FileNameLess.
std::wstring ComparableName(const std::string& path);

// Orders comparable names as the file system does: case ignored by the system's own upper-case
// table, one wide character at a time (never a byte of a double-byte character on its own).
struct FileNameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// Whether two comparable names name one file, by the same order.
bool SameComparableName(const std::wstring& a, const std::wstring& b);

// Whether a step of the path is "..", which climbs out of the folder the path is taken from.
bool HasParentStep(const std::string& path);

// Whether the system opens a device for a file of this name (one step, no separators): CON, PRN,
// AUX, NUL, COM0-COM9, LPT0-LPT9 (also with the digit as a superscript 1, 2 or 3), CONIN$ and
// CONOUT$ in any case, with anything after a dot or ':' and trailing dots and blanks ignored.
// Decided on the wide form the system opens, so no byte of the code page is read on its own.
bool NamesDevice(const std::string& step);
bool NamesDevice(const std::wstring& step);

// Whether any step of the path names a device.
bool HasDeviceStep(const std::string& path);

// Whether a relative path from outside names something inside the folder it is taken from: not
// empty, no leading separator (rooted, or a network path), no ':' (a drive, or a stream of a file),
// no ".." step and no step naming a device.
bool IsContainedRelativePath(const std::string& path);

// Whether a folder from outside is named from a drive's root (C:\x, C:/x) or a network share
// (\\server\share): never empty, relative, rooted without a drive (\x), relative to a drive's
// current folder (C:x), all of which the system resolves against whatever folder is current, nor
// in the device name spaces (\\.\, \\?\).
bool IsAbsoluteFolder(const std::string& folder);

// The folder of a loaded module's file (NULL: the program's), with its closing separator; "" when
// the system cannot tell.
std::string ModuleFolder(HMODULE module);

// The folder of the module that holds the code or data at address (a function of the caller's
// finds the module the caller is linked into); "" when the system cannot tell.
std::string ModuleFolderAt(const void* address);

// At most limit bytes of the front of text, never ending inside a double-byte character.
std::string FrontOf(const std::string& text, size_t limit);

}  // namespace files
