#include "AccountInfoReader.h"

#include <string.h>

int AccountInfoReader::Parse(const void* bytes, int length) {
    m_bytes.clear();
    m_total = 0;
    m_count = 0;
    // A block too short for its head is refused before the head is read.
    if (!bytes || length < ACCOUNT_INFO_HEAD_SIZE) return -1;
    const BYTE* block = static_cast<const BYTE*>(bytes);
    WORD total;
    memcpy(&total, block, 2);
    if (total != length || block[2] != ACCOUNT_INFO_RECORD_SIZE) return -2;
    if ((total - ACCOUNT_INFO_HEAD_SIZE) % ACCOUNT_INFO_RECORD_SIZE != 0) return -3;
    int count = (total - ACCOUNT_INFO_HEAD_SIZE) / ACCOUNT_INFO_RECORD_SIZE;
    // Every record must lie inside what was received.
    if (m_firstRecord + count * ACCOUNT_INFO_RECORD_SIZE > length) return -2;
    m_bytes.assign(block, block + length);
    m_total = total;
    m_count = count;
    return 0;
}

int AccountInfoReader::GetRecord(int index, ACCOUNT_INFO_RECORD& record) const {
    if (index < 0 || index >= m_count) return -1;
    if (m_bytes.empty()) return -2;
    memcpy(&record, m_bytes.data() + m_firstRecord + index * ACCOUNT_INFO_RECORD_SIZE, sizeof record);
    return 0;
}
