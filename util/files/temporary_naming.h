// How the files a save makes beside the file it saves are named: its temporary files,
// "<name>.#<four hex digits>.tmp" (an older build's "<name>.~<four hex digits>.tmp"), the name cut
// short where a long folder leaves no room, else a bare hex number; and the pending file that holds
// a save's whole new bytes while they are written into a file another program holds,
// "<name>.#pending", which is never cut short, since it must name its file and no other.
#pragma once

#include <stddef.h>

#include <windows.h>

#include <string>

namespace files {

// The shapes a name can have: a temporary name of this build's saves, one of an older build's,
// or none.
enum class TemporaryShape { None, Held, Older };

// The tag after a file's whole name that names its pending file.
extern const char kPendingTag[];

// The temporary files of one file: its folder, the front of their names and how many hex digits
// their numbers take.
struct TemporaryNaming {
    std::string folder;
    std::string front;    // the name's front part; empty for bare numbers
    size_t digits = 0;    // hex digits of the number

    explicit TemporaryNaming(const std::string& path);
    bool Tagged() const { return !front.empty(); }
    // How many different names there are.
    unsigned long long Count() const { return 1ull << (4 * digits); }
    // The name of number (taken modulo Count()).
    std::string Name(unsigned long long number) const;
    // The shape of a name found in the folder when it is one of these files' tagged names.
    TemporaryShape ShapeOfOwn(const std::string& name) const;
    // The pattern of a folder search for these files' tagged names of either shape.
    std::string SearchPattern() const;

    // The shape of a name, and the front it is made of where it has one ("" where it has none).
    static TemporaryShape ShapeOf(const std::string& name, std::string* front);
};

// The pending file of path: "<path>.#pending"; "" where the folder leaves no room for the whole
// name and the tag.
std::string PendingPathOf(const std::string& path);

// The name of the file whose pending file name is, where it is one ("" where it is not).
std::string NameOfPending(const std::string& name);

}  // namespace files
