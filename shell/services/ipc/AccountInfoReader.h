// The reader of an account-info block received from the quote and trade client: checks the head
// against the bytes that arrived and hands out copies of the records.
#pragma once

#include <windows.h>

#include <vector>

#include "AccountInfoBlock.h"

class AccountInfoReader {
public:
    // Releases any earlier block. -1 for no bytes or fewer than the 4-byte head; -2 when the
    // head's total differs from length or the low byte of its record size is not 34; -3 when the
    // records are not whole; otherwise copies the block and returns 0.
    int Parse(const void* bytes, int length);
    int GetCount() const { return m_count; }
    // -1 when index is not below the count; -2 when there are no records; 0 and a copy otherwise.
    int GetRecord(int index, ACCOUNT_INFO_RECORD& record) const;

private:
    std::vector<BYTE> m_bytes;
    int m_total = 0;
    int m_count = 0;
    int m_firstRecord = ACCOUNT_INFO_HEAD_SIZE;
};
