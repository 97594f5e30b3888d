// The one way k9sdk.dll and the middleware simulator reach the pack service's formats: packers
// and unpackers of the binary pack, and record sets written from or read into plain texts.
#pragma once

#include <string>
#include <vector>

#include "pack_interfaces.h"

namespace k9wire {

// A packer of the pack service (version 1 text, anything else binary); null when out of memory.
IPacker* NewPacker(int version);
void DeletePacker(IPacker* packer);
// An unpacker reading the bytes in place (they must outlive it and may be written to); null
// when they do not open as a pack.
IUnPacker* OpenPack(void* bytes, int length);
void ClosePack(IUnPacker* unpacker);

// A record set with its values as texts ('R' values are the raw bytes).
struct PackColumn {
    std::string name;
    char type = 'S';
};
struct PackTable {
    std::string name;
    std::vector<PackColumn> columns;
    std::vector<std::vector<std::string>> rows;  // missing trailing values are empty
};

// The binary pack of the record sets (at least one, made when none is given); false when a
// value is refused.
bool BuildPack(const std::vector<PackTable>& tables, std::string* pack);
// Every record set of the pack; false when it does not open.
bool ReadPack(const std::string& pack, std::vector<PackTable>* tables);

}  // namespace k9wire
