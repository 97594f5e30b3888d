// One fee, slippage or margin entry of the strategy-trading costs, as stored: market, kind or
// code, trade type, ratio text, unit and minimum fee text.
#pragma once

#include "corvane/IQVeQSConfigObj.h"

// Ratio and minimum fee are kept as the stored text and parsed on each read, so text that is not a
// number reads as 0 while the exact text is written back unchanged.
class CEQSTradeFee final : public IeQSTradeFee {
public:
    CEQSTradeFee() : m_marketType(0), m_tradeType(0), m_unit(0) {}

    // Names are for display only and stay empty until the fee configuration fills them in for a
    // list it hands out.
    void SetNames(const CString& bourseName, const CString& displayName) override {
        m_bourseName = bourseName;
        m_displayName = displayName;
    }
    void GetNames(CString& bourseName, CString& displayName) override {
        bourseName = m_bourseName;
        displayName = m_displayName;
    }
    void SetMarket(const short* marketType, const CString& kindType) override {
        m_marketType = marketType ? *marketType : 0;
        m_kindType = kindType;
    }
    short GetMarketType() override { return m_marketType; }
    // NULL trade type or unit pointers store 0.
    void SetValues(const int* tradeType, const CString& ratio, const int* unit, const CString& minFee) override {
        m_tradeType = tradeType ? *tradeType : 0;
        m_ratio = ratio;
        m_unit = unit ? *unit : 0;
        m_minFee = minFee;
    }
    int GetTradeType() override { return m_tradeType; }
    // For example, "0.0003" reads as 0.0003.
    double GetRatio() override { return atof(m_ratio.GetString()); }
    void GetRatioText(CString& out) override { out = m_ratio; }
    int GetUnit() override { return m_unit; }
    double GetMinFee() override { return atof(m_minFee.GetString()); }
    void GetMinFeeText(CString& out) override { out = m_minFee; }
    void GetKindType(CString& out) override { out = m_kindType; }
    void Release() override { delete this; }

    const CString& BourseName() const { return m_bourseName; }
    const CString& KindType() const { return m_kindType; }
    const CString& RatioText() const { return m_ratio; }
    const CString& MinFeeText() const { return m_minFee; }

private:
    CString m_bourseName;
    CString m_displayName;
    short m_marketType;
    // For priority slippage entries this holds the code attribute instead of a kind type.
    CString m_kindType;
    int m_tradeType;
    CString m_ratio;
    int m_unit;
    CString m_minFee;
};
