/*
 * Adapts a pack-service packer to IK9Packer. The packer is made on the first BeginPack and reused
 * on later ones; until then the Add calls, EndPack and the buffer getters return -1, null or 0.
 * UnPack opens a read-back unpacker over a copy of the packed bytes. FreeMem of the current buffer
 * drops both, so the next BeginPack makes a new packer.
 */
#include "packer_object.h"

#include <stdlib.h>

#include "pack_codec.h"
#include "unpacker_object.h"

namespace k9sdk {

CK9Packer::~CK9Packer() {
    DropReadBack();
    DropPack();
}

void CK9Packer::DropPack() {
    if (!m_packer) return;
    // The pack service leaves the packed buffer to its caller.
    free(m_packer->PackBuffer());
    k9wire::DeletePacker(m_packer);
    m_packer = nullptr;
}

void CK9Packer::DropReadBack() {
    // The packer holds the read-back's only own reference, so the pointer UnPack handed out is not
    // usable after this unless the caller took a reference of its own.
    if (m_readBack) m_readBack->Release();
    m_readBack = nullptr;
}

int K9_CALL CK9Packer::BeginPack() {
    // A new pack makes any earlier read-back stale, so it is dropped first.
    DropReadBack();
    if (!m_packer) m_packer = k9wire::NewPacker(m_version);
    if (!m_packer) return -1;
    int result = m_packer->StartPack();
    // The text packer's result carries no meaning.
    return m_packer->FormatVersion() == TEXT_PACK_VERSION ? 0 : Outcome(result);
}

int K9_CALL CK9Packer::AddField(const char* name, char type, int width, int scale) {
    return m_packer ? Outcome(m_packer->DefineField(name, type, width, scale)) : -1;
}

int K9_CALL CK9Packer::AddStr(const char* value) {
    return m_packer ? Outcome(m_packer->PutText(value)) : -1;
}

int K9_CALL CK9Packer::AddInt(int value) {
    return m_packer ? Outcome(m_packer->PutInt(value)) : -1;
}

int K9_CALL CK9Packer::AddChar(char value) {
    return m_packer ? Outcome(m_packer->PutChar(value)) : -1;
}

int K9_CALL CK9Packer::AddDouble(double value) {
    return m_packer ? Outcome(m_packer->PutDouble(value)) : -1;
}

int K9_CALL CK9Packer::AddRaw(const void* bytes, int length) {
    return m_packer ? Outcome(m_packer->PutRaw(bytes, length)) : -1;
}

int K9_CALL CK9Packer::EndPack() {
    if (!m_packer) return -1;
    m_packer->FinishPack();
    return 0;
}

void* K9_CALL CK9Packer::GetPackBuf() { return m_packer ? m_packer->PackBuffer() : nullptr; }

int K9_CALL CK9Packer::GetPackLen() { return m_packer ? m_packer->PackLength() : 0; }

IK9UnPacker* K9_CALL CK9Packer::UnPack() {
    DropReadBack();
    if (!m_packer) return nullptr;
    m_readBack = CK9UnPacker::Open(m_packer->PackBuffer(), m_packer->PackLength());
    // Open gives a count of 0; this AddRef belongs to the packer, not the caller.
    if (m_readBack) m_readBack->AddRef();
    return m_readBack;
}

void K9_CALL CK9Packer::FreeMem(void* buffer) {
    if (!buffer || !m_packer || buffer != m_packer->PackBuffer()) return;
    DropReadBack();
    DropPack();
}

}  // namespace k9sdk
