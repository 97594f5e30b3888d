// The loader's one argument: everything after the program name, with the blanks before it removed.
// The shell starts the loader with a command line of a blank and the argument, without a name.
#pragma once

#include <string>

namespace pzloader {

std::string ArgumentAfterProgramName(const char* commandLine);

}  // namespace pzloader
