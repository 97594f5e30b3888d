/*
 * Finds an account type's back type and market type by name, answering "1" and "0" respectively
 * when no item matches.
 */
#include "ParamItems.h"

CString& CTradeAccountTypeList::GetBackType(CString& out, const CString& name) {
    out = "1";
    const int count = GetCount();
    // Items are compared by Name in list order, and the first match wins. Each fetched item is
    // released, whether it matched or not.
    for (int index = 0; index < count; ++index) {
        ITradeAccountTypeItem* item = GetItem(index);
        if (!item) continue;
        CString itemName;
        bool match = item->GetName(itemName) == name;
        if (match) item->GetBackType(out);
        item->Release();
        if (match) break;
    }
    return out;
}

CString& CTradeAccountTypeList::GetMarketType(CString& out, const CString& name) {
    out = "0";
    if (ITradeAccountTypeItem* item = FindItem(name)) {
        item->GetMarketType(out);
        item->Release();
    }
    return out;
}
