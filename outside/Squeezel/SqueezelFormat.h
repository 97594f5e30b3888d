// The ".data" file format of our Squeezel stand-in and the whole-file reads and writes around it.
// Layout, little-endian: "SQZL", uint16 version (1), uint16 method (8: zlib stream), uint32 plain
// length, uint32 packed length, uint32 CRC-32 of the plain bytes, then the packed bytes.
// scripts/squeezel-pack writes the same layout on the build machine: change both together.
#pragma once

#include <string>

namespace squeezel {

// Neither a file read nor a declared plain length may exceed this: configuration files are small,
// and a damaged header must not make us allocate without bound.
const size_t kMaxFileBytes = 64u * 1024u * 1024u;
const size_t kHeaderBytes = 20;

// Results are the SQZ_ codes of Squeezel.h.
int Pack(const std::string& plain, std::string& packed);
int Unpack(const std::string& packed, std::string& plain);

int ReadWholeFile(const char* path, std::string& bytes);
// Writes the bytes as the whole file; a failed write leaves no file behind.
int WriteWholeFile(const char* path, const std::string& bytes);

const char* ResultText(int result);

}  // namespace squeezel
