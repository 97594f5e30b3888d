// Typed shortcuts and the market types of each order type (IQVInterfaceMng::GetKeyboardCfg).
// No Save: nothing here is written. Slot order fixed.
#pragma once

#include "corvane/ICfgBase.h"
#include "fw/Collections.h"
#include "fw/String.h"

class IQvKeyboardCfg : public INotify {
public:
    // 0: appends the MarketType of each entry of the order type; out's size, -1 when no such type.
    virtual int GetOrderTypeMarkets(CStringArray* out, CString orderTypeId) = 0;
    // 1: appends Key, KeyName, CmdID per shortcut; out's size, -1 when there is no list.
    virtual int GetShortcuts(CStringArray* out) = 0;

protected:
    ~IQvKeyboardCfg() {}
};
