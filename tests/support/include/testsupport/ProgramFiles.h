// What the main program needs beside it in a program folder of its own, as names relative to
// the build's bin folder (which holds them all).
#pragma once

#include <string>
#include <vector>

namespace testsupport {

std::vector<std::string> ShellProgramFiles();

}  // namespace testsupport
