// CK9UnPacker: an answer's record sets read from the unpacker's own copy of the pack.
#pragma once

#include <string>

#include "pack_interfaces.h"
#include "ref_counted.h"

namespace k9sdk {

class CK9UnPacker final : public CRefCounted<IK9UnPacker> {
public:
    // An unpacker over a copy of the bytes, with no reference yet; null when they do not open.
    static CK9UnPacker* Open(const void* bytes, int length);
    // The same over the bytes themselves, taken without copying them.
    static CK9UnPacker* Open(std::string&& bytes);
    ~CK9UnPacker() override;

    int K9_CALL GetColCount() override;
    const char* K9_CALL GetColName(int column) override;
    char K9_CALL GetColType(int column) override;
    const char* K9_CALL GetStrByIndex(int column) override;
    char K9_CALL GetCharByIndex(int column) override;
    double K9_CALL GetDoubleByIndex(int column) override;
    int K9_CALL GetIntByIndex(int column) override;
    const void* K9_CALL GetRawByIndex(int column, int* length) override;
    const char* K9_CALL GetStr(const char* name) override;
    char K9_CALL GetChar(const char* name) override;
    double K9_CALL GetDouble(const char* name) override;
    int K9_CALL GetInt(const char* name) override;
    const void* K9_CALL GetRaw(const char* name, int* length) override;
    void K9_CALL Next() override;
    int K9_CALL IsEOF() override;
    int K9_CALL GetDatasetCount() override;
    int K9_CALL SetCurrentDatasetByIndex(int index) override;
    const void* K9_CALL GetPackBuf() override;
    int K9_CALL GetPackLen() override;
    int K9_CALL GetRowCount() override;

private:
    CK9UnPacker() : CRefCounted<IK9UnPacker>("IK9UnPacker") {}

    // The bytes the pack service reads (the text format writes into them) and, for such packs,
    // the bytes as received.
    std::string m_working;
    std::string m_received;
    IUnPacker* m_reader = nullptr;
};

}  // namespace k9sdk
