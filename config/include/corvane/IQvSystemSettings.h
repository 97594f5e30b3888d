// The quote client's system settings in config\QvSystem.xml: supported markets, report
// flashing, information provider, lead securities and update dates, and the K-line download
// sizes (IQVInterfaceMng::GetQuoteSysCfg, GetGraphCfg, GetInfoCfg, GetMiscellanyCfg,
// GetDataCacheCfg). Slot orders fixed.
#pragma once

#include <windows.h>

#include "corvane/CodeInfo.h"
#include "corvane/ICfgBase.h"
#include "fw/Collections.h"
#include "fw/String.h"

// 1 supported, 0 not; 0x7fffffff when no layer says.
class IQvQuoteSys : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase).
    virtual int GetSupportLevel2() = 0;   // 1
    virtual int GetSupportFutures() = 0;  // 2
    virtual int GetSupportHK() = 0;       // 3
    virtual int GetSupportWP() = 0;       // 4
    virtual int GetSupportInfo() = 0;     // 5

protected:
    ~IQvQuoteSys() {}
};

class IQvGraph : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase).
    // 1: flashes and milliseconds per flash of a changed report cell; FALSE, outputs untouched,
    // when no layer has the setting.
    virtual BOOL GetHighlight(int* times, int* span) = 0;

protected:
    ~IQvGraph() {}
};

class IQvInfo : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase).
    virtual CString GetInfoProvider() = 0;  // 1: empty when none

protected:
    ~IQvInfo() {}
};

class IQvMiscellany : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase).
    virtual int GetLeadStocks(CArray<CodeInfo, CodeInfo&>* out) = 0;  // 1: out's count
    // 2: the attribute name of the server entry of type; TRUE when not empty.
    virtual BOOL GetServerUpdateDate(CString type, CString name, CString& out) = 0;
    // 3: into the user layer; FALSE when no layer has the update-date list.
    virtual BOOL SetServerUpdateDate(CString type, CString name, CString value) = 0;

protected:
    ~IQvMiscellany() {}
};

// Period codes: 16 day, 48 five minutes, 192 one minute; any other reads as day. -1 when no
// setting matches.
class IQVDatcCacheCfg {
public:
    virtual int GetIndexCount(int period) = 0;       // 0
    virtual int GetIndexCapability(int period) = 0;  // 1
    virtual int GetPageCapability(int period) = 0;   // 2

protected:
    ~IQVDatcCacheCfg() {}
};
