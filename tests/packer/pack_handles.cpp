/*
 * Packer and UnPacker tie a library packer or unpacker to a scope, both made and deleted through
 * Service(). Packer's destructor takes the pack buffer before DeletePacker and frees it afterwards
 * with free(). UnPacker opens its own copy of the pack, declared first so it exists before the
 * unpacker.
 */
#include "pack_handles.h"

#include <stdlib.h>

#include "bundrel_library.h"

namespace packtest {

Packer::Packer(int version) : packer_(Service()->CreatePacker(version)) {}

Packer::~Packer() {
    void* buffer = packer_->PackBuffer();
    Service()->DeletePacker(packer_);
    free(buffer);
}

std::string Packer::Bytes() const {
    const char* buffer = static_cast<const char*>(packer_->PackBuffer());
    return buffer ? std::string(buffer, packer_->PackLength()) : std::string();
}

UnPacker::UnPacker(const std::string& pack)
    : pack_(pack),
      unpacker_(Service()->CreateUnPacker(&pack_[0], static_cast<int>(pack_.size()))) {}

UnPacker::~UnPacker() {
    Service()->DeleteUnPacker(unpacker_);
}

std::string Text(const char* value) {
    return value ? std::string(value) : std::string("<null>");
}

}  // namespace packtest
