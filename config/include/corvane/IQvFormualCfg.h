// The stock-selection dialog's settings in config\formula.xml (IQVInterfaceMng::GetFormulaCfg).
// A write succeeds only where the file already holds the element. Slot order fixed.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"
#include "fw/String.h"

class IQvFormualCfg : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase).
    virtual CString GetTime() = 0;                      // 1: empty when never set
    virtual CString GetStockRange() = 0;                // 2
    virtual int GetOption() = 0;                        // 3: 0x7fffffff when never set
    virtual BOOL SetTime(const char* text) = 0;         // 4
    virtual BOOL SetStockRange(const char* text) = 0;   // 5
    virtual BOOL SetOption(int option) = 0;             // 6

protected:
    ~IQvFormualCfg() {}
};
