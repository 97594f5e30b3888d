// The chart memos and the comment words offered for them, under MemoData of
// config\TechKLine.xml (IQVInterfaceMng::GetMemoData). Writes save at once. Slot order fixed.
#pragma once

#include <windows.h>

#include "fw/Collections.h"
#include "fw/String.h"

// A memo is id, expression_num, time, code_type, code, price, profit, memo_value, main_memo.
class IQVMemoData {
public:
    virtual int GetComments(CStringArray* out) = 0;                 // 0: out's count
    virtual BOOL SetComment(CString name, BOOL add) = 0;            // 1
    virtual int GetMemoIds(CStringArray* out) = 0;                  // 2
    virtual int GetMemoItem(CString id, CStringArray* out) = 0;     // 3: the eight values after the id
    virtual int AddMemoItem(const CStringArray* values) = 0;        // 4: nine values; 0
    virtual int ClearMemos() = 0;                                   // 5: 0

protected:
    ~IQVMemoData() {}
};
