// The market tree of the strategy-trading side: markets, their bourses and the bourses' kinds,
// futures kinds with their contract data and margin ratio.
#pragma once

#include <vector>

#include "MarketCodes.h"
#include "corvane/IQVeQSConfigObj.h"

// A plain kind and the base of every tree node. It keeps only a code and a name, and its futures
// getters answer empty or zero. Release deletes the object, so a node must be freed once, through
// its owner.
class CEQSKindItem : public IeQSKindInfo {
public:
    CEQSKindItem() : m_code(0) {}
    virtual ~CEQSKindItem() {}
    CEQSKindItem(const CEQSKindItem&) = delete;
    CEQSKindItem& operator=(const CEQSKindItem&) = delete;

    void Release() override { delete this; }
    void SetInfo(const short* code, const CString& name) override {
        m_code = code ? *code : 0;
        m_name = name;
    }
    void SetFutureInfo(const CString&, const CString&, const CString&) override {}
    short GetCode() override { return m_code; }
    void GetName(CString& out) override { out = m_name; }
    void GetKindType(CString& out) override { out = ""; }
    void GetContractUnitText(CString& out) override { out = ""; }
    int GetContractUnit() override { return 0; }
    void SetMarginRatio(const char*) override {}
    double GetMarginRatio() override { return 0.0; }
    void GetMinWavePrice(CString& out) override { out = ""; }

    // The stored short read as unsigned, the form all lookups compare; -1 becomes 65535.
    WORD Code() const { return static_cast<WORD>(m_code); }

protected:
    short m_code;
    CString m_name;
};

// A futures kind. It adds kind type, contract unit and minimum price step as text, plus a margin
// ratio kept as percent text.
class CEQSFutureKindItem final : public CEQSKindItem {
public:
    // With the default "100", GetMarginRatio returns 1.0 until a ratio is set.
    CEQSFutureKindItem() : m_marginRatio("100") {}
    void SetFutureInfo(const CString& kindType, const CString& contractUnit, const CString& minWavePrice) override {
        m_kindType = kindType;
        m_contractUnit = contractUnit;
        m_minWavePrice = minWavePrice;
    }
    void GetKindType(CString& out) override { out = m_kindType; }
    void GetContractUnitText(CString& out) override { out = m_contractUnit; }
    // Contract unit text that is not a number gives 0.
    int GetContractUnit() override { return atoi(m_contractUnit.GetString()); }
    // A NULL text is stored as empty, which GetMarginRatio reads as 0.
    void SetMarginRatio(const char* percentText) override { m_marginRatio = percentText ? percentText : ""; }
    // Percent text to a fraction: "15" gives 0.15.
    double GetMarginRatio() override { return atof(m_marginRatio.GetString()) / 100.0; }
    void GetMinWavePrice(CString& out) override { out = m_minWavePrice; }

    const CString& KindType() const { return m_kindType; }

private:
    CString m_kindType;
    CString m_contractUnit;
    CString m_minWavePrice;
    CString m_marginRatio;  // in percent
};

// A node that owns the nodes below it.
class CEQSGroupItem : public CEQSKindItem {
public:
    // Releases every child, so a node must appear in only one group's list, and only once.
    ~CEQSGroupItem() override {
        for (CEQSKindItem* child : children) child->Release();
    }
    // Markets hold bourse nodes here and bourses hold kinds; lookups cast by that rule, so the
    // levels must not be mixed.
    std::vector<CEQSKindItem*> children;
};

class CEQSBourseItem final : public CEQSGroupItem {};
class CEQSMarketItem final : public CEQSGroupItem {};

// Owns the markets and everything below them; lookups and edits reach nodes through FindMarket and
// FindBourse.
class CEQSMarketInfo final : public IeQSMarketInfo {
public:
    CEQSMarketInfo() {}
    ~CEQSMarketInfo();
    CEQSMarketInfo(const CEQSMarketInfo&) = delete;
    CEQSMarketInfo& operator=(const CEQSMarketInfo&) = delete;

    void Release() override { delete this; }
    int GetMarketCount() override { return static_cast<int>(m_markets.size()); }
    IeQSKindInfo* GetMarket(const int* index) override;
    void GetMarketName(CString& out, const short* code) override;
    void GetBourseName(CString& out, const short* code) override;
    void GetFutureKindName(CString& out, const short* code, const CString& kindType) override;
    void GetKindName(CString& out, const short* code) override;
    IeQSKindInfo* FindFutureKind(const short* code, const CString& kindType) override;
    int GetBourseCount(const short* code) override;
    IeQSKindInfo* GetBourse(const short* code, const int* index) override;
    int GetKindCount(const short* code) override;
    IeQSKindInfo* GetKind(const short* code, const int* index) override;
    int GetMarketKindCount(const short* code) override;
    BOOL GetMarketKindAt(const short* code, const int* index, IeQSKindInfo** out) override;
    void UpdateKind(const int* op, IeQSKindInfo* kind) override;

    // Takes ownership: the market is released with this object.
    void AddMarket(CEQSMarketItem* market) { m_markets.push_back(market); }
    const std::vector<CEQSMarketItem*>& Markets() const { return m_markets; }

    CEQSMarketItem* FindMarket(WORD code);
    CEQSBourseItem* FindBourse(WORD code);

private:
    std::vector<CEQSMarketItem*> m_markets;
};

// The kind type of a node ("" for plain kinds).
CString KindTypeOf(IeQSKindInfo* kind);
