// CK9Packer: a request pack written through a pack service packer, with the packed bytes kept
// until FreeMem or the packer's end.
#pragma once

#include "pack_interfaces.h"
#include "ref_counted.h"

namespace k9sdk {

class CK9UnPacker;

class CK9Packer final : public CRefCounted<IK9Packer> {
public:
    explicit CK9Packer(int version) : CRefCounted<IK9Packer>("IK9Packer"), m_version(version) {}
    ~CK9Packer() override;

    int K9_CALL BeginPack() override;
    int K9_CALL AddField(const char* name, char type, int width, int scale) override;
    int K9_CALL AddStr(const char* value) override;
    int K9_CALL AddInt(int value) override;
    int K9_CALL AddChar(char value) override;
    int K9_CALL AddDouble(double value) override;
    int K9_CALL AddRaw(const void* bytes, int length) override;
    int K9_CALL EndPack() override;
    void* K9_CALL GetPackBuf() override;
    int K9_CALL GetPackLen() override;
    IK9UnPacker* K9_CALL UnPack() override;
    void K9_CALL FreeMem(void* buffer) override;

private:
    // Frees the pack service's packer and the buffer it packed into.
    void DropPack();
    void DropReadBack();
    static int Outcome(int result) { return result < 0 ? -1 : result; }

    int m_version;
    IPacker* m_packer = nullptr;
    CK9UnPacker* m_readBack = nullptr;
};

}  // namespace k9sdk
