/*
 * Hands out one process-wide service object that tells a pack's format from its first byte, then
 * makes and frees the matching text (version 1) or binary packers and unpackers. Objects it makes
 * must be freed through this same service, because the delete calls pick the concrete class from
 * FormatVersion.
 */
#include "pack_service.h"

#include <new>

#include "binary_packer.h"
#include "binary_unpacker.h"
#include "text_packer.h"
#include "text_unpacker.h"

namespace bundrel {

IPackService* GetPackService() {
    // Made on the first call and never freed; if this allocation fails, the null is kept and
    // returned on every later call.
    static IPackService* const service = new (std::nothrow) CPackService;
    return service;
}

int __stdcall CPackService::QueryInterface(const int* interfaceId, void** result) {
    bool known = interfaceId && *interfaceId == PACK_SERVICE_INTERFACE_ID;
    if (result) *result = known ? static_cast<IPackService*>(this) : nullptr;
    return known ? 1 : 0;
}

// There is no reference counting: the single object lives for the whole process, so AddRef and
// Release only return 0.
int __stdcall CPackService::AddRef() {
    return 0;
}

int __stdcall CPackService::Release() {
    return 0;
}

int __stdcall CPackService::DetectVersion(const void* pack) {
    if (!pack) return 0;
    unsigned char first = *static_cast<const unsigned char*>(pack);
    // A first byte of '0' or higher, or a space, means text; any lower byte is itself the binary
    // version number. A null pack gives 0.
    if (first >= '0' || first == ' ') return TEXT_PACK_VERSION;
    return first;
}

IPacker* __stdcall CPackService::CreatePacker(int version) {
    if (version == TEXT_PACK_VERSION) return new (std::nothrow) CPackerV1;
    return new (std::nothrow) CPackerV2;
}

void __stdcall CPackService::DeletePacker(IPacker* packer) {
    if (!packer) return;
    if (packer->FormatVersion() == TEXT_PACK_VERSION) {
        delete static_cast<CPackerV1*>(packer);
    } else {
        delete static_cast<CPackerV2*>(packer);
    }
}

IUnPacker* __stdcall CPackService::CreateUnPacker(void* pack, int length) {
    // Without a first byte there is no format to tell.
    if (!pack || length <= 0) return nullptr;
    IUnPacker* unpacker;
    if (DetectVersion(pack) == TEXT_PACK_VERSION) {
        unpacker = new (std::nothrow) CUnPackerV1;
    } else {
        unpacker = new (std::nothrow) CUnPackerV2;
    }
    if (!unpacker) return nullptr;
    // An unpacker whose Attach refuses the bytes is freed here, so the caller gets either a ready
    // reader or null.
    if (unpacker->Attach(pack, length) != 0) {
        DeleteUnPacker(unpacker);
        return nullptr;
    }
    return unpacker;
}

void __stdcall CPackService::DeleteUnPacker(IUnPacker* unpacker) {
    if (!unpacker) return;
    if (unpacker->FormatVersion() == TEXT_PACK_VERSION) {
        delete static_cast<CUnPackerV1*>(unpacker);
    } else {
        delete static_cast<CUnPackerV2*>(unpacker);
    }
}

}  // namespace bundrel
