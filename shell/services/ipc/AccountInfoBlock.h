// The account-info block that tells the quote and trade client which accounts the customer is
// logged in with: a 4-byte head {uint16 total length; uint16 34} and fixed 34-byte records.
#pragma once

#include <windows.h>

#include <vector>

#include "fw/String.h"

#pragma pack(push, 1)
struct ACCOUNT_INFO_RECORD {
    int kind;           // 1 or 4 in the program's own blocks
    char extra[10];     // zero-padded; no NUL when all 10 bytes are used
    char account[20];   // zero-padded; no NUL when all 20 bytes are used
};
#pragma pack(pop)
static_assert(sizeof(ACCOUNT_INFO_RECORD) == 34, "the record is 34 bytes on the wire");

const int ACCOUNT_INFO_HEAD_SIZE = 4;
const int ACCOUNT_INFO_RECORD_SIZE = 34;
// The head's total length is 16 bits.
const int ACCOUNT_INFO_MAX_RECORDS = (0xFFFF - ACCOUNT_INFO_HEAD_SIZE) / ACCOUNT_INFO_RECORD_SIZE;

// The texts of a record, each ending at its first NUL or at the end of its field.
CString GetAccountInfoExtra(const ACCOUNT_INFO_RECORD& record);
CString GetAccountInfoAccount(const ACCOUNT_INFO_RECORD& record);

// Serialised bytes, owned; the owner frees them after sending.
class AccountInfoBuffer {
public:
    void Reset() { Free(); }
    void Free() { m_bytes.clear(); m_bytes.shrink_to_fit(); }
    const BYTE* GetData() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    int GetLength() const { return static_cast<int>(m_bytes.size()); }

private:
    friend class AccountInfoBlock;
    std::vector<BYTE> m_bytes;
};

class AccountInfoBlock {
public:
    // -1 for an empty account; 1 when the same kind, extra text and account are already listed;
    // otherwise appends a record (texts cut to their fields) and returns the new record count.
    int Add(int kind, const char* account, const char* extra = nullptr);
    // -1 for null; 1 when an equal record is listed; otherwise appends a copy, returns the count.
    int AddRecord(const ACCOUNT_INFO_RECORD* record);
    // Fills buffer (its old bytes released first). With head: 0, also for an empty list; -2 when
    // the records do not fit the 16-bit total. Without head: the records alone, -1 when none.
    int Serialize(AccountInfoBuffer& buffer, bool withHead) const;
    int Clear() { m_records.clear(); return 0; }
    int GetCount() const { return static_cast<int>(m_records.size()); }

private:
    int Append(const ACCOUNT_INFO_RECORD& record);

    std::vector<ACCOUNT_INFO_RECORD> m_records;
};
