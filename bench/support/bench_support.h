// What the benchmarks share: a clock, test bytes, and the reference copy of bytes over a plain
// loopback TCP socket into a file.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

namespace benchsupport {

LARGE_INTEGER Now();
double Seconds(LARGE_INTEGER start, LARGE_INTEGER end);

// count bytes of a fixed pattern that no compressor or cache makes trivial.
std::string Pattern(size_t count);

// Seconds to send the bytes over a loopback TCP connection and write them into a file, or a
// negative value when they did not all arrive. Winsock must be started.
double CopyOverLoopback(const std::string& bytes);

}  // namespace benchsupport
