/*
 * Returns the text after the program name, skipping a quoted name or one that runs to the first
 * blank, plus the blanks and tabs after it.
 */
#include "command_line.h"

namespace pzloader {

std::string ArgumentAfterProgramName(const char* commandLine) {
    if (!commandLine) return std::string();
    const char* p = commandLine;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (static_cast<unsigned char>(*p) > ' ') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return std::string(p);
}

}  // namespace pzloader
