// CUnPackerV1 reads the first dataset of a text pack in place: it overwrites each separator it
// reads with a 0 byte, so every name and value becomes a terminated text inside the pack.
#pragma once

#include <vector>

#include "pack_interfaces.h"

namespace bundrel {

class CUnPackerV1 final : public IUnPacker {
public:
    CUnPackerV1() = default;
    // Clears the owner's reference when the unpacker belongs to a packer.
    ~CUnPackerV1();
    CUnPackerV1(const CUnPackerV1&) = delete;
    CUnPackerV1& operator=(const CUnPackerV1&) = delete;

    // The packer whose ReadBack made this unpacker keeps its pointer in *slot.
    void SetOwnerSlot(CUnPackerV1** slot) { m_ppOwnerSlot = slot; }

    int __stdcall ColumnCount() override;
    const char* __stdcall ColumnName(int column) override;
    char __stdcall ColumnType(int column) override;
    int __stdcall ColumnScale(int column) override;
    int __stdcall ColumnWidth(int column) override;
    int __stdcall ColumnIndexOf(const char* name) override;
    const char* __stdcall TextValue(const char* name) override;
    const char* __stdcall TextValue(int column) override;
    char __stdcall CharValue(const char* name) override;
    char __stdcall CharValue(int column) override;
    double __stdcall DoubleValue(const char* name) override;
    double __stdcall DoubleValue(int column) override;
    int __stdcall IntValue(const char* name) override;
    int __stdcall IntValue(int column) override;
    const void* __stdcall RawValue(const char* name, int* length) override;
    const void* __stdcall RawValue(int column, int* length) override;
    int __stdcall IsNullValue() override;
    void __stdcall NextRow() override;
    int __stdcall AtEnd() override;
    int __stdcall HasNoRows() override;
    int __stdcall Dispose() override;

    int __stdcall FormatVersion() override;
    int __stdcall Attach(void* pack, int length) override;
    int __stdcall DatasetTotal() override;
    int __stdcall SelectDataset(const char* name) override;
    int __stdcall SelectDataset(int index) override;
    void* __stdcall PackBuffer() override;
    int __stdcall PackLength() override;
    int __stdcall RowTotal() override;

private:
    int ReadItems(char* pack, int length);
    int ColumnOfName(const char* name) const;
    const char* ValueOf(int column) const;

    char* m_pPack = nullptr;
    int m_nPackLength = 0;
    CUnPackerV1** m_ppOwnerSlot = nullptr;

    // The reader: counts from the header and the items, names first, then values row by row.
    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<char*> m_items;
    int m_nRowStart = 0;
    int m_bEnd = 1;
};

}  // namespace bundrel
