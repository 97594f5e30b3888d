// The user's marks on securities and blocks (IQVInterfaceMng::GetUserDataCfg). Slot order fixed.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"
#include "fw/String.h"

// code is also the key: the market type followed by the security code ("1101600000"), or for a
// mark on a block "block" followed by the block's code ("blockBK0001").
struct QvCodeMark {
    int type;       // -1: a text mark, its note in text
    char code[32];  // terminated, at most 31 bytes
    CString text;
};

class IQvUserDataCfg : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase): rebuilds the user document from the marks; TRUE.
    virtual QvCodeMark* GetMark(const char* key) = 0;        // 1: NULL when none; stays the object's
    virtual BOOL DeleteMark(const CString& key) = 0;         // 2: TRUE
    virtual BOOL SetMark(const QvCodeMark* mark) = 0;        // 3: stored under mark->code

protected:
    ~IQvUserDataCfg() {}
};
