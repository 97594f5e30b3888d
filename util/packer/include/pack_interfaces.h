// The pack service's contract: one service object hands out packers and unpackers of the
// middleware's record sets, in the text format (version 1) and the binary format (version 33).
#pragma once

// Every slot takes the object first and removes its own arguments. There are no destructor
// slots: packers and unpackers are freed through the service (or IDataset::Dispose).

class IUnPacker;

// A pack being written, value by value in the order the columns were declared.
class IPacker {
public:
    // Works in the caller's buffer (from the process's standard heap: it may be reallocated).
    virtual int __stdcall UseBuffer(void* buffer, int size, int dataLength) = 0;
    // Starts an empty pack; the binary packer gives 0, or -1 when memory runs out.
    virtual int __stdcall StartPack() = 0;
    // New length (text) or the new dataset's index (binary); -1 no memory, -2 full.
    virtual int __stdcall OpenDataset(const char* szDatasetName, int returnCode) = 0;
    // A non-negative value, or -1.
    virtual int __stdcall DefineField(const char* szFieldName, char type, int width,
                                      int scale) = 0;
    // Column index, or -1 (the text format has no raw values).
    virtual int __stdcall PutRaw(const void* bytes, int length) = 0;
    // The put operations give a non-negative value, or -1 when the value is refused.
    virtual int __stdcall PutChar(char cValue) = 0;
    virtual int __stdcall PutDouble(double value) = 0;
    virtual int __stdcall PutInt(int value) = 0;
    virtual int __stdcall PutText(const char* text) = 0;
    virtual void __stdcall FinishPack() = 0;
    virtual void* __stdcall PackBuffer() = 0;
    virtual int __stdcall PackLength() = 0;
    virtual int __stdcall BufferCapacity() = 0;
    // 1 (text) or 33 (binary).
    virtual int __stdcall FormatVersion() = 0;
    // Return code of the open dataset (binary only).
    virtual void __stdcall SetDatasetCode(int returnCode) = 0;
    // An unpacker over the packer's own buffer, owned by the packer; null when it cannot open.
    virtual IUnPacker* __stdcall ReadBack() = 0;

protected:
    ~IPacker() = default;
};

// The current dataset of an unpacker and its current row. Column indexes are 0-based; every
// by-name operation comes before its by-index twin.
class IDataset {
public:
    virtual int __stdcall ColumnCount() = 0;
    virtual const char* __stdcall ColumnName(int column) = 0;
    virtual char __stdcall ColumnType(int column) = 0;
    virtual int __stdcall ColumnScale(int column) = 0;
    virtual int __stdcall ColumnWidth(int column) = 0;
    // Text: 1-based position, 0 when missing. Binary: 0-based index, -1 when missing.
    virtual int __stdcall ColumnIndexOf(const char* name) = 0;
    virtual const char* __stdcall TextValue(const char* name) = 0;
    virtual const char* __stdcall TextValue(int column) = 0;
    virtual char __stdcall CharValue(const char* name) = 0;
    virtual char __stdcall CharValue(int column) = 0;
    virtual double __stdcall DoubleValue(const char* name) = 0;
    virtual double __stdcall DoubleValue(int column) = 0;
    virtual int __stdcall IntValue(const char* name) = 0;
    virtual int __stdcall IntValue(int column) = 0;
    virtual const void* __stdcall RawValue(const char* name, int* length) = 0;
    virtual const void* __stdcall RawValue(int column, int* length) = 0;
    // Always 0.
    virtual int __stdcall IsNullValue() = 0;
    // On the last row sets the end flag instead of moving.
    virtual void __stdcall NextRow() = 0;
    virtual int __stdcall AtEnd() = 0;
    virtual int __stdcall HasNoRows() = 0;
    // Deletes the unpacker; 0.
    virtual int __stdcall Dispose() = 0;

protected:
    ~IDataset() = default;
};

// A pack being read in place; after a successful Attach the first dataset is current and
// stands on its first row.
class IUnPacker : public IDataset {
public:
    virtual int __stdcall FormatVersion() = 0;
    // 0, or a negative error of the format.
    virtual int __stdcall Attach(void* pack, int length) = 0;
    virtual int __stdcall DatasetTotal() = 0;
    // 1 when found and made current, else 0.
    virtual int __stdcall SelectDataset(const char* name) = 0;
    virtual int __stdcall SelectDataset(int index) = 0;
    virtual void* __stdcall PackBuffer() = 0;
    virtual int __stdcall PackLength() = 0;
    virtual int __stdcall RowTotal() = 0;

protected:
    ~IUnPacker() = default;
};

// The one process-wide service object; it counts no references.
class IPackService {
public:
    // 1 and the service for interface id 7, else 0 and null.
    virtual int __stdcall QueryInterface(const int* interfaceId, void** result) = 0;
    virtual int __stdcall AddRef() = 0;
    virtual int __stdcall Release() = 0;
    // 1 for a text pack (first byte '0' or above, or a space), else the first byte (33).
    virtual int __stdcall DetectVersion(const void* pack) = 0;
    // 1 gives a text packer, every other value a binary packer.
    virtual IPacker* __stdcall CreatePacker(int version) = 0;
    // Frees the packer but not its pack buffer, which belongs to the caller.
    virtual void __stdcall DeletePacker(IPacker* packer) = 0;
    // An unpacker already attached to the pack, or null when the pack cannot be opened.
    virtual IUnPacker* __stdcall CreateUnPacker(void* pack, int length) = 0;
    virtual void __stdcall DeleteUnPacker(IUnPacker* unpacker) = 0;

protected:
    ~IPackService() = default;
};

const int PACK_SERVICE_INTERFACE_ID = 7;
const int PACK_SERVICE_VERSION = 20051207;
const int TEXT_PACK_VERSION = 1;
const int BINARY_PACK_VERSION = 33;

typedef int(__stdcall* PackServiceInitFunction)(void* reserved);
typedef IPackService*(__stdcall* PackServiceInstanceFunction)(void* reserved);

// Filled by getPackServiceInfo.
struct SERVICE_INFO {
    int nInterfaceId;                          // 7
    int nVersion;                              // 20051207
    PackServiceInitFunction pfnInit;           // PackServiceInit
    PackServiceInstanceFunction pfnInstance;   // getPackServiceInstance
    int nReserved;                             // 0
    const char* szInterfaceName;               // "IPackService"
};
