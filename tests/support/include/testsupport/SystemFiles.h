// What the test run prepares on the system's side before the tests that ask for it (CMake's
// tavlen_uses_system_files): things a Windows program cannot make for itself. Each folder is ""
// where this machine does not allow it; the test then skips what needs it.
#pragma once

#include <string>

namespace testsupport {

// The most a disk may hold to be taken for the small disk: a folder on a larger one is not.
const unsigned long long kSmallDiskMostBytes = 16ull * 1024 * 1024;

// A disk of 1 MiB of its own, with a trailing "\".
std::string SmallDiskFolder();

// Fills the disk that holds the file filler by writing it: what is left is less than a byte of
// room. It stops after a few times the most a small disk holds, should that disk be gone, so that
// the machine's own is never filled: false then.
bool FillDisk(const std::string& filler);

// A program folder whose config\setting.xml, config\othercfg.xml and config\mycode.xml open but
// cannot be read (every read fails), with a trailing "\".
std::string UnreadableProgramFolder();

}  // namespace testsupport
