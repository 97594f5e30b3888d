// The arbitrage settings over config\Arbitrage.xml: four sections made on first request and
// kept, all changes in memory until the object is released at unload, which writes the file.
#pragma once

#include <map>
#include <string>

#include "ArbitrageLists.h"
#include "corvane/ITradeArbitrage.h"

class CAlarmConfig final : public IAlarmConfig {
public:
    CAlarmConfig(TiXmlElement* root, CNodeDocument* document);
    ~CAlarmConfig();
    IVoiceList* GetVoiceList() override;
    IBasisList* GetBasisList() override;
    BOOL IsYieldAlarmOpen() override;
    double GetYield() override;
    BOOL IsBasisAlarmOpen() override;
    WORD GetBasisType() override;
    void SetYieldAlarmOpen(int open) override;
    void SetBasisAlarmOpen(int open) override;
    void SetYield(double value) override;
    void SetBasisType(short type) override;

private:
    TiXmlNode* YieldNode();
    TiXmlNode* BasisNode();

    CVoiceList* m_voices;
    CBasisList* m_basis;
    TiXmlElement* m_root;
    CNodeDocument* m_document;
};

class CMiscellaneousConfig final : public IMiscellaneousConfig {
public:
    CMiscellaneousConfig(TiXmlElement* root, CNodeDocument* document);
    ~CMiscellaneousConfig();
    IEntrustConfigList* GetEntrustConfigList() override;
    void SetValue(const CString& name, const CString& value) override;
    CString GetValue(const CString& name) override;

private:
    // The element named name under Miscellaneous; the name is compared as a tag, never evaluated.
    TiXmlElement* Named(const CString& name);

    CEntrustConfigList* m_entrust;
    TiXmlElement* m_root;
    CNodeDocument* m_document;
    std::map<std::string, CString> m_values;  // non-empty values already read or set
};

class CCostConfig final : public ICostConfig {
public:
    CCostConfig(TiXmlElement* root, CNodeDocument* document);
    ~CCostConfig();
    ICostList* GetCostList(WORD category) override;

private:
    CCostList* m_stock;
    CCostList* m_futures;
    TiXmlElement* m_root;
    CNodeDocument* m_document;
};

class CFundConfig final : public IFundConfig {
public:
    CFundConfig(TiXmlElement* root, CNodeDocument* document);
    double GetTotalFund() override { return Read(m_totalFund, "totalfund"); }
    double GetMaxRiskRatio() override { return Read(m_maxRiskRatio, "maxriskratio"); }
    double GetMarginRatio() override { return Read(m_marginRatio, "marginratio"); }
    void SetTotalFund(double value) override { Write(m_totalFund, "totalfund", value); }
    void SetMaxRiskRatio(double value) override { Write(m_maxRiskRatio, "maxriskratio", value); }
    void SetMarginRatio(double value) override { Write(m_marginRatio, "marginratio", value); }

private:
    // A negative cache has not been read.
    double Read(double& cache, const char* name);
    void Write(double& cache, const char* name, double value);

    TiXmlElement* m_root;
    CNodeDocument* m_document;
    double m_totalFund;
    double m_maxRiskRatio;
    double m_marginRatio;
};

class CTradeArbitrage final : public ITradeArbitrage {
public:
    // The file is folder + "config\Arbitrage.xml".
    explicit CTradeArbitrage(const CString& folder);
    CString GetFilePath() const { return m_path; }
    // The file, else a new empty "root" document written at once; FALSE when that write fails.
    BOOL Load();

    void Release() override;
    IAlarmConfig* GetAlarmConfig() override;
    IMiscellaneousConfig* GetMiscellaneousConfig() override;
    ICostConfig* GetCostConfig() override;
    IFundConfig* GetFundConfig() override;

private:
    ~CTradeArbitrage();

    CAlarmConfig* m_alarm;
    CMiscellaneousConfig* m_misc;
    CCostConfig* m_cost;
    CFundConfig* m_fund;
    TiXmlElement* m_root;
    CNodeDocument* m_document;
    CString m_path;
};
