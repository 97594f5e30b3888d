// Byte helpers for the IPC tests: hex literals, and the names of a built packet's fields in the
// order they lie on the wire.
#pragma once

#include <string>
#include <vector>

namespace ipctest {

// "00 0e ff" -> the three bytes; spaces and line breaks are ignored.
std::string Hex(const char* text);
std::string ToHex(const std::string& bytes);
// Walks a well-formed packet: the names of its fields in wire order.
std::vector<std::string> WireNames(const std::string& packet);

}  // namespace ipctest
