// CPackService is the process's one pack service: it tells the two formats apart and makes
// and frees their packers and unpackers. It has no state.
#pragma once

#include "pack_interfaces.h"
#include "pack_service_object.h"

namespace bundrel {

class CPackService : public IPackService {
public:
    int __stdcall QueryInterface(const int* interfaceId, void** result) override;
    int __stdcall AddRef() override;
    int __stdcall Release() override;
    int __stdcall DetectVersion(const void* pack) override;
    IPacker* __stdcall CreatePacker(int version) override;
    void __stdcall DeletePacker(IPacker* packer) override;
    IUnPacker* __stdcall CreateUnPacker(void* pack, int length) override;
    void __stdcall DeleteUnPacker(IUnPacker* unpacker) override;
};

}  // namespace bundrel
