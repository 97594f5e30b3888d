#include "QvPyjcMgr.h"

#include <cstring>
#include <vector>

namespace {

const int kPlainOutSize = 16;
const int kCodeLength = 4;

}  // namespace

void CQvPyjcMgr::Load(const CString& folder) {
    m_tables.Load(folder + "Setting\\pyjc.ini");
    m_loaded = TRUE;
}

CStringArray* CQvPyjcMgr::GetCharInitials(const char** cursor, int* consumed) {
    CStringArray* initials = new CStringArray;
    if (!cursor || !*cursor) return initials;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(*cursor);
    const int length = (at[0] & 0x80) && (at[1] & 0x80) ? 2 : 1;
    const CString character(*cursor, length);
    *cursor += length;
    if (consumed) *consumed += length;
    if (length == 1 && at[0] >= '0' && at[0] <= '9') {
        initials->Add(character);
        return initials;
    }
    CString letters;
    if (m_tables.InitialsOf(character, letters))
        for (int i = 0; i < letters.GetLength(); ++i) initials->Add(CString(letters[i]));
    return initials;
}

void CQvPyjcMgr::ReleaseInitials(CStringArray* array) { delete array; }

void CQvPyjcMgr::GetInitials(const char* text, char* out, int length) {
    if (!out) return;
    // A caller that packs its buffer size into the upper half gets exactly that many bytes
    // touched; one that passes the plain length has the 16-byte buffer of the contract. The
    // text is read while the consumed count is below the whole length, so a packed length reads
    // to the terminating zero.
    const short packedSize = static_cast<short>(static_cast<unsigned>(length) >> 16);
    const int outSize = packedSize > 0 ? packedSize : kPlainOutSize;
    memset(out, 0, static_cast<size_t>(outSize));
    if (!text) return;

    std::vector<CStringArray*> characters;
    const char* cursor = text;
    int consumed = 0;
    while (consumed < length && *cursor) characters.push_back(GetCharInitials(&cursor, &consumed));

    int position = 0;
    bool several = false;
    for (size_t i = 0; i < characters.size() && position < kCodeLength; ++i) {
        const CStringArray* initials = characters[i];
        if (initials->IsEmpty()) continue;
        if (initials->GetSize() >= 2) several = true;
        if (position < outSize) out[position] = initials->GetAt(0)[0];
        ++position;
    }
    if (several) {
        position = kCodeLength;
        for (size_t i = 0; i < characters.size() && position < 2 * kCodeLength; ++i) {
            const CStringArray* initials = characters[i];
            if (initials->IsEmpty()) continue;
            if (position < outSize) out[position] = initials->GetAt(initials->GetSize() - 1)[0];
            ++position;
        }
    }
    for (CStringArray* initials : characters) ReleaseInitials(initials);
}
