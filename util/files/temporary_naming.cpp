#include "temporary_naming.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "files/path_parts.h"
#include "tagged_name.h"

namespace files {

namespace {

// Both marks are as long, so that one front serves both shapes.
const char kTemporaryMark[] = ".#";
const char kOlderMark[] = ".~";
const char kTemporaryEnd[] = ".tmp";
const size_t kNumberDigits = 4;
const size_t kTagLength = sizeof kTemporaryMark - 1 + kNumberDigits + sizeof kTemporaryEnd - 1;
static_assert(sizeof kTemporaryMark == sizeof kOlderMark, "one front for both shapes");
// How each tag reads in a folder search: the mark, the digits and the end.
const char kEitherTagPattern[] = ".?????.tmp";

}  // namespace

const char kPendingTag[] = ".#pending";

TemporaryNaming::TemporaryNaming(const std::string& path)
    : folder(FolderPart(path)), front(FrontBeforeTag(folder, NamePart(path), kTagLength)) {
    const size_t room = NameRoom(folder);
    if (room > kTagLength) {
        digits = kNumberDigits;
    } else {
        digits = room < 8 ? room : 8;
    }
}

std::string TemporaryNaming::Name(unsigned long long number) const {
    char text[16];
    const unsigned long value = static_cast<unsigned long>(number & (Count() - 1));  // at most eight digits
    snprintf(text, sizeof text, "%0*lx", static_cast<int>(digits), value);
    return Tagged() ? front + kTemporaryMark + text + kTemporaryEnd : std::string(text);
}

TemporaryShape TemporaryNaming::ShapeOfOwn(const std::string& name) const {
    std::string of;
    const TemporaryShape shape = Tagged() ? ShapeOf(name, &of) : TemporaryShape::None;
    return of == front ? shape : TemporaryShape::None;
}

std::string TemporaryNaming::SearchPattern() const { return folder + front + kEitherTagPattern; }

TemporaryShape TemporaryNaming::ShapeOf(const std::string& name, std::string* front) {
    front->clear();
    if (name.size() <= kTagLength) return TemporaryShape::None;
    const char* tag = name.c_str() + name.size() - kTagLength;
    const size_t markLength = sizeof kTemporaryMark - 1;
    const TemporaryShape shape = strncmp(tag, kTemporaryMark, markLength) == 0 ? TemporaryShape::Held
                                 : strncmp(tag, kOlderMark, markLength) == 0  ? TemporaryShape::Older
                                                                              : TemporaryShape::None;
    if (shape == TemporaryShape::None || _stricmp(tag + markLength + kNumberDigits, kTemporaryEnd) != 0)
        return TemporaryShape::None;
    for (size_t at = markLength; at < markLength + kNumberDigits; ++at)
        if (!isxdigit(static_cast<unsigned char>(tag[at]))) return TemporaryShape::None;
    *front = name.substr(0, name.size() - kTagLength);
    return shape;
}

std::string PendingPathOf(const std::string& path) {
    static_assert(sizeof kPendingTag - 1 <= kTagLength, "a pending file fits where a temporary file's whole name does");
    // Only where the temporary files' front is the whole name, so that a pending file is looked up
    // by the same front as they are.
    // A device's name with anything after it still names the device.
    const std::string name = NamePart(path);
    if (name.empty() || NamesDevice(name) || TemporaryNaming(path).front != name) return std::string();
    return path + kPendingTag;
}

std::string NameOfPending(const std::string& name) {
    const size_t tagLength = sizeof kPendingTag - 1;
    if (name.size() <= tagLength || _stricmp(name.c_str() + name.size() - tagLength, kPendingTag) != 0)
        return std::string();
    return name.substr(0, name.size() - tagLength);
}

}  // namespace files
