/*
 * Copies the 1317-byte hq_login field into a zeroed stack block, cuts it at fixed places into a
 * type number and four texts, then wipes the block.
 */
#include "HqLoginRecord.h"

#include <cstdlib>
#include <cstring>

namespace {

// Takes at most to minus from bytes and stops at the first NUL; for the account, places 14 to 38
// allow 24 bytes, and a NUL at place 20 gives 6.
CString TextAt(const char* block, int from, int to) {
    const char* start = block + from;
    const void* end = memchr(start, '\0', static_cast<size_t>(to - from));
    int length = end ? static_cast<int>(static_cast<const char*>(end) - start) : to - from;
    return CString(start, length);
}

}  // namespace

BOOL ReadHqLoginRecord(const CIPCFieldMap& fields, HqLoginRecord& record) {
    int length = fields.GetBytes("hq_login", nullptr, 0);
    if (length <= 0 || length > HQ_LOGIN_RECORD_SIZE) return FALSE;
    char block[HQ_LOGIN_RECORD_SIZE] = {};
    // GetBytes zero-fills all 1317 bytes before copying, so a shorter field reads as zero-filled.
    if (fields.GetBytes("hq_login", block, HQ_LOGIN_RECORD_SIZE) != 0) return FALSE;
    record.loginType = atoi(TextAt(block, HQ_LOGIN_TYPE, HQ_LOGIN_ACCOUNT).GetString());
    record.account = TextAt(block, HQ_LOGIN_ACCOUNT, HQ_LOGIN_EXTRA);
    record.extra = TextAt(block, HQ_LOGIN_EXTRA, HQ_LOGIN_PASSWORD);
    record.password = TextAt(block, HQ_LOGIN_PASSWORD, HQ_LOGIN_CLIENT_ID);
    record.clientId = TextAt(block, HQ_LOGIN_CLIENT_ID, HQ_LOGIN_RECORD_SIZE);
    // The block held the password: leave no copy of it on the stack.
    SecureZeroMemory(block, sizeof block);
    return TRUE;
}
