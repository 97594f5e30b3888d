// The trading login record that the quote and trade client sends in the byte field "hq_login" of
// packet 1006: a 1317-byte block of fixed-place texts, read here into its parts.
#pragma once

#include "IPCFieldMap.h"
#include "fw/String.h"

const int HQ_LOGIN_RECORD_SIZE = 1317;

// Places of the texts in the block; each text ends at its first NUL or at the next place.
enum HQ_LOGIN_OFFSET {
    HQ_LOGIN_TYPE = 4,        // login type as decimal text ("1" or "4")
    HQ_LOGIN_ACCOUNT = 14,
    HQ_LOGIN_EXTRA = 38,
    HQ_LOGIN_PASSWORD = 550,
    HQ_LOGIN_CLIENT_ID = 1262,
};

struct HqLoginRecord {
    int loginType = 0;
    CString account;
    CString extra;
    CString password;
    CString clientId;
};

// Reads the block from the field "hq_login" (shorter blocks are read as if zero-filled). FALSE
// when the field is missing, not bytes, or longer than the block.
BOOL ReadHqLoginRecord(const CIPCFieldMap& fields, HqLoginRecord& record);
