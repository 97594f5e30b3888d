// CPackerV1 writes the text pack format (version 1): decimal texts closed by the byte 0x01,
// a 17-byte header of column and row counts before each dataset's names and values.
#pragma once

#include "pack_interfaces.h"

namespace bundrel {

class CUnPackerV1;

class CPackerV1 final : public IPacker {
public:
    CPackerV1();
    // Deletes the packer's own unpacker; the pack buffer belongs to the caller.
    ~CPackerV1();
    CPackerV1(const CPackerV1&) = delete;
    CPackerV1& operator=(const CPackerV1&) = delete;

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
    bool MakeRoom(int bytes);
    int AppendField(const char* text, int textLength);
    int PutLongDouble(double value);
    int StartDataset();
    void FillDatasetHeader();

    char* m_pBuffer = nullptr;
    int m_nCapacity = 0;
    int m_nLength = 0;
    int m_bFinished = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nHeaderPos = 0;
    int m_nValues = 0;
    int m_nPrecision = 9;
    CUnPackerV1* m_pReadBack = nullptr;
};

}  // namespace bundrel
