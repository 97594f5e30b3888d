/*
 * Builds the account-info block: records are kept in order of addition with duplicates refused,
 * and Serialize writes either the records alone or the 4-byte head followed by them.
 */
#include "AccountInfoBlock.h"

#include <string.h>

namespace {

// The text of a fixed field: up to its first NUL or the field's end.
CString FieldText(const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); }

// Compares the texts up to their first NUL, so records that differ only in bytes after it count as
// equal.
bool SameRecord(const ACCOUNT_INFO_RECORD& a, const ACCOUNT_INFO_RECORD& b) {
    return a.kind == b.kind && GetAccountInfoExtra(a) == GetAccountInfoExtra(b) &&
           GetAccountInfoAccount(a) == GetAccountInfoAccount(b);
}

void PutUInt16(BYTE* at, WORD value) { memcpy(at, &value, 2); }

}  // namespace

CString GetAccountInfoExtra(const ACCOUNT_INFO_RECORD& record) { return FieldText(record.extra, sizeof record.extra); }

CString GetAccountInfoAccount(const ACCOUNT_INFO_RECORD& record) {
    return FieldText(record.account, sizeof record.account);
}

int AccountInfoBlock::Append(const ACCOUNT_INFO_RECORD& record) {
    for (const ACCOUNT_INFO_RECORD& listed : m_records)
        if (SameRecord(listed, record)) return 1;
    m_records.push_back(record);
    return GetCount();
}

int AccountInfoBlock::Add(int kind, const char* account, const char* extra) {
    if (!account || !*account) return -1;
    ACCOUNT_INFO_RECORD record;
    // Zeroing first gives the zero padding; at most the field size is copied, e.g. a 25-character
    // account keeps its first 20 and has no NUL.
    memset(&record, 0, sizeof record);
    record.kind = kind;
    if (extra) memcpy(record.extra, extra, strnlen(extra, sizeof record.extra));
    memcpy(record.account, account, strnlen(account, sizeof record.account));
    return Append(record);
}

int AccountInfoBlock::AddRecord(const ACCOUNT_INFO_RECORD* record) {
    if (!record) return -1;
    return Append(*record);
}

int AccountInfoBlock::Serialize(AccountInfoBuffer& buffer, bool withHead) const {
    buffer.Free();
    size_t recordBytes = m_records.size() * ACCOUNT_INFO_RECORD_SIZE;
    if (!withHead) {
        if (m_records.empty()) return -1;
        buffer.m_bytes.resize(recordBytes);
        memcpy(buffer.m_bytes.data(), m_records.data(), recordBytes);
        return 0;
    }
    // The limit is 1927 records: 4 + 1927 * 34 = 65522 fits 16 bits, while 1928 would give 65556.
    if (GetCount() > ACCOUNT_INFO_MAX_RECORDS) return -2;
    buffer.m_bytes.resize(ACCOUNT_INFO_HEAD_SIZE + recordBytes);
    // Total length including the head, in the machine's byte order; e.g. two records give 4 + 68 =
    // 72.
    PutUInt16(buffer.m_bytes.data(), static_cast<WORD>(buffer.m_bytes.size()));
    PutUInt16(buffer.m_bytes.data() + 2, ACCOUNT_INFO_RECORD_SIZE);
    if (recordBytes) memcpy(buffer.m_bytes.data() + ACCOUNT_INFO_HEAD_SIZE, m_records.data(), recordBytes);
    return 0;
}
