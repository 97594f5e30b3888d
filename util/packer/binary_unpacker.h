// CUnPackerV2 reads a binary pack (version 33) through its CPackReader: datasets by index or
// name, columns with type, width and scale, and the values of the current row.
#pragma once

#include "pack_interfaces.h"
#include "pack_reader.h"

namespace bundrel {

class CUnPackerV2 final : public IUnPacker {
public:
    CUnPackerV2() = default;
    // Clears the owner's reference when the unpacker belongs to a packer.
    ~CUnPackerV2();
    CUnPackerV2(const CUnPackerV2&) = delete;
    CUnPackerV2& operator=(const CUnPackerV2&) = delete;

    // The packer whose ReadBack made this unpacker keeps its pointer in *slot.
    void SetOwnerSlot(CUnPackerV2** slot) { m_ppOwnerSlot = slot; }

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
    const ColumnView* Column(int column);
    const ColumnView* Column(const char* name);
    // The current row's value in a column; null when there is none.
    const ValueView* Value(const ColumnView* column);
    const char* TextOf(const ColumnView* column);
    char CharOf(const ColumnView* column);
    double DoubleOf(const ColumnView* column);
    int IntOf(const ColumnView* column);
    const void* RawOf(const ColumnView* column, int* length);

    CPackReader m_reader;
    void* m_pPack = nullptr;
    int m_nPackLength = 0;
    CUnPackerV2** m_ppOwnerSlot = nullptr;
};

}  // namespace bundrel
