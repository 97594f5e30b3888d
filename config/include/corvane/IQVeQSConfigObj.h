// The strategy-trading (eQS) configuration service ("Corvane.CQVeQSConfigObj"): its trade
// tables, the fee, slippage, margin, market, test-instance and display-count configuration,
// and the strategy module registry. Numbers are passed by pointer. Slot order fixed for the
// outside eQS modules.
#pragma once

#include <windows.h>

#include "corvane/ITradeTables.h"
#include "fw/Collections.h"

// One fee, slippage or margin entry. Entries handed out by the fee configuration are its own.
class IeQSTradeFee {
public:
    virtual void SetNames(const CString& bourseName, const CString& displayName) = 0;
    virtual void GetNames(CString& bourseName, CString& displayName) = 0;
    virtual void SetMarket(const short* marketType, const CString& kindType) = 0;
    virtual short GetMarketType() = 0;
    virtual void SetValues(const int* tradeType, const CString& ratio, const int* unit, const CString& minFee) = 0;
    virtual int GetTradeType() = 0;
    virtual double GetRatio() = 0;
    virtual void GetRatioText(CString& out) = 0;
    virtual int GetUnit() = 0;
    virtual double GetMinFee() = 0;
    virtual void GetMinFeeText(CString& out) = 0;
    virtual void GetKindType(CString& out) = 0;
    virtual void Release() = 0;

protected:
    ~IeQSTradeFee() {}
};

typedef CArray<IeQSTradeFee*, IeQSTradeFee*> CeQSTradeFeeArray;

// A node of the market tree: market, bourse, kind or futures kind.
class IeQSKindInfo {
public:
    virtual void Release() = 0;
    virtual void SetInfo(const short* code, const CString& name) = 0;
    virtual void SetFutureInfo(const CString& kindType, const CString& contractUnit, const CString& minWavePrice) = 0;
    virtual short GetCode() = 0;
    virtual void GetName(CString& out) = 0;
    virtual void GetKindType(CString& out) = 0;
    virtual void GetContractUnitText(CString& out) = 0;
    virtual int GetContractUnit() = 0;
    virtual void SetMarginRatio(const char* percentText) = 0;
    // The margin ratio as a fraction (the stored text is in percent).
    virtual double GetMarginRatio() = 0;
    virtual void GetMinWavePrice(CString& out) = 0;

protected:
    ~IeQSKindInfo() {}
};

// The market tree: markets by category (code & 0xF000), bourses (code & 0xFFF0), kinds (full code).
class IeQSMarketInfo {
public:
    virtual void Release() = 0;
    virtual int GetMarketCount() = 0;
    virtual IeQSKindInfo* GetMarket(const int* index) = 0;
    virtual void GetMarketName(CString& out, const short* code) = 0;
    virtual void GetBourseName(CString& out, const short* code) = 0;
    virtual void GetFutureKindName(CString& out, const short* code, const CString& kindType) = 0;
    virtual void GetKindName(CString& out, const short* code) = 0;
    virtual IeQSKindInfo* FindFutureKind(const short* code, const CString& kindType) = 0;
    virtual int GetBourseCount(const short* code) = 0;
    virtual IeQSKindInfo* GetBourse(const short* code, const int* index) = 0;
    virtual int GetKindCount(const short* code) = 0;
    virtual IeQSKindInfo* GetKind(const short* code, const int* index) = 0;
    virtual int GetMarketKindCount(const short* code) = 0;
    virtual BOOL GetMarketKindAt(const short* code, const int* index, IeQSKindInfo** out) = 0;
    // 0 adds the kind (the tree owns it then), 1 removes and deletes it.
    virtual void UpdateKind(const int* op, IeQSKindInfo* kind) = 0;

protected:
    ~IeQSMarketInfo() {}
};

class IeQSTradeFeeCfg {
public:
    virtual IeQSTradeFee* CreateTradeFee() = 0;
    virtual IeQSKindInfo* CreateKindItem() = 0;
    virtual IeQSKindInfo* CreateFutureKindItem() = 0;
    // Owned by the configuration; NULL while no layer has a market tree.
    virtual IeQSMarketInfo* GetMarketInfo() = 0;
    // 0 add, 1 remove, 2 rewrite the kind in the user layer.
    virtual void UpdateKind(const int* op, IeQSKindInfo* kind) = 0;
    // Appends the entries of the data kind (0 stock fee, 1 futures fee, 2 stock slippage,
    // 3 futures slippage, 4 priority slippage, 5 margin) to out; the new count of out.
    virtual int GetFeeList(const int* feeType, const int* dataKind, CeQSTradeFeeArray* out) = 0;
    virtual void AddFeeItem(const int* feeType, const int* dataKind, IeQSTradeFee* item) = 0;
    virtual void DeleteFeeItems(const int* feeType, const int* dataKind, CeQSTradeFeeArray* items) = 0;
    virtual void ModifyFeeItem(const int* feeType, const int* dataKind, IeQSTradeFee* item) = 0;
    virtual IeQSTradeFee* FindTradeFee(const int* feeType, const void* unused, const UINT* bourseNo,
                                       const char* code) = 0;
    virtual IeQSKindInfo* FindFutureKindByMarket(const int* feeType, const WORD* marketCode, const char* code) = 0;
    virtual IeQSKindInfo* FindFutureKindByBourse(const int* feeType, const UINT* bourseNo, const char* code) = 0;
    virtual int GetTestInstanceType(const char* id) = 0;
    virtual void AddTestInstance(const char* id, const int* type) = 0;
    virtual void Reserved(const void* first, const void* second) = 0;  // does nothing
    virtual void DeleteTestInstance(const char* id) = 0;
    virtual int GetDisplayDataCount(const int* dataType) = 0;

protected:
    ~IeQSTradeFeeCfg() {}
};

// One registered strategy module.
struct StrategyDLLInfo {
    int id = 0;
    CString remark;
    CString fileName;
    CString guid;
};

typedef CArray<StrategyDLLInfo*, StrategyDLLInfo*> CStrategyDLLInfoArray;

class IStrategyDLLInfo {
public:
    virtual void GetPath(CString& out) = 0;
    virtual int SetPath(const CString& path) = 0;
    // Appends new records (the caller deletes them); the new count of out.
    virtual int GetDLLList(CStrategyDLLInfoArray* out) = 0;
    // 0 add, 1 rewrite by id, 2 remove by guid.
    virtual BOOL UpdateDLL(const StrategyDLLInfo* info, int op) = 0;
    virtual BOOL ChangeDLLID(int oldId, int newId) = 0;

protected:
    ~IStrategyDLLInfo() {}
};

class IQVeQSConfigObj {
public:
    virtual void Release() = 0;  // does nothing
    // New objects the caller releases:
    virtual ITradeTable* GetTable(int id) = 0;
    virtual ITradeDict* GetDataDict(const CString& name) = 0;
    virtual ITradeColor* GetColor(const CString& name) = 0;
    // Owned by this object, never NULL:
    virtual IeQSTradeFeeCfg* GetTradeFeeCfg() = 0;
    virtual IStrategyDLLInfo* GetStrategyDLLInfo() = 0;

protected:
    ~IQVeQSConfigObj() {}
};
