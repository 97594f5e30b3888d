/*
 * CPackerV2 hands each writing call to its CPackWriter, adding only the data length given to
 * UseBuffer and a read-back unpacker. That unpacker is made on the first ReadBack, attached again
 * on every call to the writer's current buffer and length, and given the address of m_pReadBack so
 * that it clears it when disposed of on its own.
 */
#include "binary_packer.h"

#include <new>

#include "binary_unpacker.h"

namespace bundrel {

CPackerV2::~CPackerV2() {
    // Where the caller disposed of the unpacker first, its destructor set m_pReadBack to null, so
    // nothing is deleted twice.
    delete m_pReadBack;
}

int __stdcall CPackerV2::UseBuffer(void* buffer, int size, int dataLength) {
    m_writer.UseBuffer(buffer, size);
    m_nDataLength = dataLength;
    return size;
}

int __stdcall CPackerV2::StartPack() {
    return m_writer.StartPack();
}

int __stdcall CPackerV2::OpenDataset(const char* szDatasetName, int returnCode) {
    return m_writer.OpenDataset(szDatasetName, returnCode);
}

int __stdcall CPackerV2::DefineField(const char* szFieldName, char type, int width, int scale) {
    return m_writer.DefineField(szFieldName, type, width, scale);
}

int __stdcall CPackerV2::PutRaw(const void* bytes, int length) {
    return m_writer.PutRaw(bytes, length);
}

int __stdcall CPackerV2::PutChar(char cValue) {
    return m_writer.PutChar(cValue);
}

int __stdcall CPackerV2::PutDouble(double value) {
    return m_writer.PutDouble(value);
}

int __stdcall CPackerV2::PutInt(int value) {
    return m_writer.PutInt(value);
}

int __stdcall CPackerV2::PutText(const char* text) {
    return m_writer.PutText(text);
}

void __stdcall CPackerV2::FinishPack() {
    m_writer.FinishPack();
}

void* __stdcall CPackerV2::PackBuffer() {
    return m_writer.Buffer();
}

int __stdcall CPackerV2::PackLength() {
    return m_writer.Length();
}

int __stdcall CPackerV2::BufferCapacity() {
    // A positive data length from UseBuffer takes precedence over the writer's capacity.
    return m_nDataLength > 0 ? m_nDataLength : m_writer.Capacity();
}

int __stdcall CPackerV2::FormatVersion() {
    return BINARY_PACK_VERSION;
}

void __stdcall CPackerV2::SetDatasetCode(int returnCode) {
    m_writer.SetDatasetCode(returnCode);
}

IUnPacker* __stdcall CPackerV2::ReadBack() {
    if (!m_pReadBack) {
        m_pReadBack = new (std::nothrow) CUnPackerV2;
        if (!m_pReadBack) return nullptr;
        m_pReadBack->SetOwnerSlot(&m_pReadBack);
    }
    // A failed attach returns NULL but keeps the unpacker for the next call.
    if (m_pReadBack->Attach(m_writer.Buffer(), m_writer.Length()) != 0) return nullptr;
    return m_pReadBack;
}

}  // namespace bundrel
