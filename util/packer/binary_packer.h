// CPackerV2 writes the binary pack format (version 33) through its CPackWriter and offers
// the finished pack back through its own unpacker.
#pragma once

#include "pack_interfaces.h"
#include "pack_writer.h"

namespace bundrel {

class CUnPackerV2;

class CPackerV2 final : public IPacker {
public:
    CPackerV2() = default;
    // Deletes the packer's own unpacker; the pack buffer belongs to the caller.
    ~CPackerV2();
    CPackerV2(const CPackerV2&) = delete;
    CPackerV2& operator=(const CPackerV2&) = delete;

    int __stdcall UseBuffer(void* buffer, int size, int dataLength) override;
    int __stdcall StartPack() override;
    int __stdcall OpenDataset(const char* szDatasetName, int returnCode) override;
    int __stdcall DefineField(const char* szFieldName, char type, int width, int scale) override;
    int __stdcall PutRaw(const void* bytes, int length) override;
    int __stdcall PutChar(char cValue) override;
    int __stdcall PutDouble(double value) override;
    int __stdcall PutInt(int value) override;
    int __stdcall PutText(const char* text) override;
    void __stdcall FinishPack() override;
    void* __stdcall PackBuffer() override;
    int __stdcall PackLength() override;
    int __stdcall BufferCapacity() override;
    int __stdcall FormatVersion() override;
    void __stdcall SetDatasetCode(int returnCode) override;
    IUnPacker* __stdcall ReadBack() override;

private:
    CPackWriter m_writer;
    CUnPackerV2* m_pReadBack = nullptr;
    int m_nDataLength = 0;
};

}  // namespace bundrel
