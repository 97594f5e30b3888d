// Owners for the test's packers and unpackers: each frees what the library's contract leaves
// to the caller (the packer through the service and its pack buffer with free()).
#pragma once

#include <string>

#include "pack_interfaces.h"

namespace packtest {

class Packer {
public:
    // A text packer for version 1, a binary packer otherwise.
    explicit Packer(int version);
    ~Packer();
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    IPacker* operator->() const { return packer_; }
    IPacker* get() const { return packer_; }
    // The packed bytes so far.
    std::string Bytes() const;

private:
    IPacker* packer_;
};

class UnPacker {
public:
    // Opens a copy of the pack kept by this object; get() is null when the pack is refused.
    explicit UnPacker(const std::string& pack);
    ~UnPacker();
    UnPacker(const UnPacker&) = delete;
    UnPacker& operator=(const UnPacker&) = delete;

    IUnPacker* operator->() const { return unpacker_; }
    IUnPacker* get() const { return unpacker_; }

private:
    std::string pack_;
    IUnPacker* unpacker_;
};

// A text value as a string; "<null>" for a null pointer.
std::string Text(const char* value);

}  // namespace packtest
