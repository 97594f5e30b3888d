// Arbitrage settings (config\Arbitrage.xml): alarms, named values with the entrust settings,
// cost tables and fund limits. Sections, lists and items all belong to the arbitrage object,
// which writes the file back when the module unloads. Slot order fixed for outside callers.
#pragma once

#include <windows.h>

#include "corvane/INodeData.h"

class IVoiceItem : public virtual INodeData {
public:
    virtual int GetID() = 0;
    virtual CString& GetPath(CString& out) = 0;
    virtual long GetColor() = 0;
    virtual BOOL IsOpen() = 0;
    virtual void SetPath(const CString& path) = 0;
    virtual void SetColor(long color) = 0;
    virtual void SetOpen(int open) = 0;

protected:
    ~IVoiceItem() {}
};

class IBasisItem : public virtual INodeData {
public:
    virtual int GetID() = 0;
    virtual double GetOpenBasis() = 0;
    virtual double GetCloseBasis() = 0;
    virtual void SetOpenBasis(double value) = 0;
    virtual void SetCloseBasis(double value) = 0;

protected:
    ~IBasisItem() {}
};

class IEntrustItem : public virtual INodeData {
public:
    virtual WORD GetID() = 0;
    virtual CString& GetBuy(CString& out) = 0;
    virtual CString& GetSell(CString& out) = 0;
    virtual void SetBuy(const CString& value) = 0;
    virtual void SetSell(const CString& value) = 0;

protected:
    ~IEntrustItem() {}
};

class ICostItem : public virtual INodeData {
public:
    virtual WORD GetID() = 0;
    virtual CString& GetType(CString& out) = 0;
    virtual CString& GetMarket(CString& out) = 0;
    virtual double GetCommissionRate() = 0;
    virtual double GetStampDutyRate() = 0;
    virtual double GetTransferFeeRate() = 0;
    virtual double GetOtherFeeRate() = 0;
    virtual double GetMinCommission() = 0;
    virtual double GetMinStampDuty() = 0;
    virtual double GetMinTransferFee() = 0;
    virtual double GetMinOtherFee() = 0;
    virtual double GetAmountRate() = 0;
    virtual double GetNominalValueRate() = 0;
    virtual double GetMinValue() = 0;
    virtual double GetMaxValue() = 0;
    virtual void SetCommissionRate(double value) = 0;
    virtual void SetStampDutyRate(double value) = 0;
    virtual void SetTransferFeeRate(double value) = 0;
    virtual void SetOtherFeeRate(double value) = 0;
    virtual void SetMinCommission(double value) = 0;
    virtual void SetMinStampDuty(double value) = 0;
    virtual void SetMinTransferFee(double value) = 0;
    virtual void SetMinOtherFee(double value) = 0;
    virtual void SetAmountRate(double value) = 0;
    virtual void SetNominalValueRate(double value) = 0;
    virtual void SetMinValue(double value) = 0;
    virtual void SetMaxValue(double value) = 0;

protected:
    ~ICostItem() {}
};

// Lists whose items belong to the list: callers never release them.
class IVoiceList : public virtual INodeTreeData {
public:
    IVoiceItem* GetItem(int index) override = 0;
    IVoiceItem* FindItem(const CString& key) override = 0;

protected:
    ~IVoiceList() {}
};

class IBasisList : public virtual INodeTreeData {
public:
    IBasisItem* GetItem(int index) override = 0;
    IBasisItem* FindItem(const CString& key) override = 0;

protected:
    ~IBasisList() {}
};

class IEntrustConfigList : public virtual INodeTreeData {
public:
    IEntrustItem* GetItem(int index) override = 0;
    IEntrustItem* FindItem(const CString& key) override = 0;

protected:
    ~IEntrustConfigList() {}
};

class ICostList : public virtual INodeTreeData {
public:
    ICostItem* GetItem(int index) override = 0;
    ICostItem* FindItem(const CString& key) override = 0;

protected:
    ~ICostList() {}
};

class IAlarmConfig {
public:
    virtual IVoiceList* GetVoiceList() = 0;  // never NULL
    virtual IBasisList* GetBasisList() = 0;  // never NULL
    virtual BOOL IsYieldAlarmOpen() = 0;
    virtual double GetYield() = 0;
    virtual BOOL IsBasisAlarmOpen() = 0;
    virtual WORD GetBasisType() = 0;
    // Setters write only into elements that exist.
    virtual void SetYieldAlarmOpen(int open) = 0;
    virtual void SetBasisAlarmOpen(int open) = 0;
    virtual void SetYield(double value) = 0;
    virtual void SetBasisType(short type) = 0;

protected:
    ~IAlarmConfig() {}
};

class IMiscellaneousConfig {
public:
    virtual IEntrustConfigList* GetEntrustConfigList() = 0;
    // "value" of the element of that name under Miscellaneous (compared as a tag).
    virtual void SetValue(const CString& name, const CString& value) = 0;
    virtual CString GetValue(const CString& name) = 0;

protected:
    ~IMiscellaneousConfig() {}
};

class ICostConfig {
public:
    // 0x1000 the stock list, 0x4000 the futures list; NULL otherwise or while the element is missing.
    virtual ICostList* GetCostList(WORD category) = 0;

protected:
    ~ICostConfig() {}
};

class IFundConfig {
public:
    virtual double GetTotalFund() = 0;
    virtual double GetMaxRiskRatio() = 0;
    virtual double GetMarginRatio() = 0;
    virtual void SetTotalFund(double value) = 0;
    virtual void SetMaxRiskRatio(double value) = 0;
    virtual void SetMarginRatio(double value) = 0;

protected:
    ~IFundConfig() {}
};

class ITradeArbitrage {
public:
    // Writes the file and destroys the object (the trade configuration object does this at unload).
    virtual void Release() = 0;
    virtual IAlarmConfig* GetAlarmConfig() = 0;
    virtual IMiscellaneousConfig* GetMiscellaneousConfig() = 0;
    virtual ICostConfig* GetCostConfig() = 0;
    virtual IFundConfig* GetFundConfig() = 0;

protected:
    ~ITradeArbitrage() {}
};
