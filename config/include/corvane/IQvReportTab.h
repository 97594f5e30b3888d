// The quote report's row of tabs (IQVInterfaceMng::GetReportTab). Slot order fixed.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"
#include "fw/Collections.h"

struct TabItem {
    char name[64];         // at most 63 bytes
    int id;
    int pageType;
    int pageTagType;
    int subItemCount;      // a block-group heading: the block entries that follow it
    WORD marketTypes[12];
    char blockName[32];    // at most 31 bytes
    char colGroup[32];     // at most 31 bytes
};

typedef CArray<TabItem*> TabItemArray;
typedef CArray<TabItemArray*> TabTree;

// Both copy the tab arrays into out (the items stay the object's), append one default-item
// index per tab to defaults and return the size of out.
class IQvReportTab : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase).
    virtual int GetTabs(TabTree* out, CUIntArray* defaults) = 0;      // 1: shipped tabs, rebuilt each call
    virtual int GetUserTabs(TabTree* out, CUIntArray* defaults) = 0;  // 2: the user's, built once

protected:
    ~IQvReportTab() {}
};
