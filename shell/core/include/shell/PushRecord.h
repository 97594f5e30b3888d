// One server push as the middleware delivers it, made by the middleware dispatch and handed to
// the push manager, which owns and frees it (delete) from then on.
#pragma once

#include "fw/String.h"

struct PushRecord {
    CString title;    // converted from UTF-8 to the ANSI code page on arrival
    CString content;  // likewise
    CString msg_time;
    int msg_id = 0;
    CString extend;   // a JSON text
    int optype = 0;
    CString user_account;
    CString user_onlineid;
    int biz_type = 0;
};
