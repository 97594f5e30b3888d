// The small readers of config\QvSystem.xml: supported markets, report flashing, information
// provider, lead securities and update dates, K-line download sizes.
#pragma once

#include "corvane/IQvSystemSettings.h"

class CConfigBase;

// Shared shape: a document bound on first request, closed at unload with or without a save.
class CQvSystemReader {
public:
    // saveAtClose decides whether the destructor's Close saves the document.
    explicit CQvSystemReader(BOOL saveAtClose) : m_config(nullptr), m_saveAtClose(saveAtClose) {}
    ~CQvSystemReader();
    CQvSystemReader(const CQvSystemReader&) = delete;
    CQvSystemReader& operator=(const CQvSystemReader&) = delete;

    BOOL IsBound() const { return m_config != nullptr; }
    // A null config leaves the reader unbound.
    void Bind(CConfigBase* config) { m_config = config; }

protected:
    // Returns TRUE when unbound; otherwise returns the document's own save result.
    BOOL SaveDocument();
    CConfigBase* m_config;

private:
    BOOL m_saveAtClose;
};

class CQvQuoteSys final : public IQvQuoteSys, public CQvSystemReader {
public:
    // Closes without a save; this class has no setters.
    CQvQuoteSys() : CQvSystemReader(FALSE) {}
    BOOL Save() override { return SaveDocument(); }
    int GetSupportLevel2() override;
    int GetSupportFutures() override;
    int GetSupportHK() override;
    int GetSupportWP() override;
    int GetSupportInfo() override;

private:
    int Support(const char* path);
};

class CQvGraphCfg final : public IQvGraph, public CQvSystemReader {
public:
    // This reader, like the next two, closes with a save.
    CQvGraphCfg() : CQvSystemReader(TRUE) {}
    BOOL Save() override { return SaveDocument(); }
    BOOL GetHighlight(int* times, int* span) override;
};

class CQvInfo final : public IQvInfo, public CQvSystemReader {
public:
    // Information lookups are made relative to the //Infomation element.
    CQvInfo() : CQvSystemReader(TRUE), m_basePath("//Infomation") {}
    BOOL Save() override { return SaveDocument(); }
    CString GetInfoProvider() override;

private:
    CString m_basePath;
};

class CQvMiscellany final : public IQvMiscellany, public CQvSystemReader {
public:
    // The only reader in this file that writes: it stores update dates.
    CQvMiscellany() : CQvSystemReader(TRUE) {}
    BOOL Save() override { return SaveDocument(); }
    int GetLeadStocks(CArray<CodeInfo, CodeInfo&>* out) override;
    BOOL GetServerUpdateDate(CString type, CString name, CString& out) override;
    BOOL SetServerUpdateDate(CString type, CString name, CString value) override;
};

// Reads its own document over the same files and never closes it.
class CQVDataCacheCfg final : public IQVDatcCacheCfg {
public:
    CQVDataCacheCfg() : m_config(nullptr) {}
    CQVDataCacheCfg(const CQVDataCacheCfg&) = delete;
    CQVDataCacheCfg& operator=(const CQVDataCacheCfg&) = delete;

    BOOL IsBound() const { return m_config != nullptr; }
    void Bind(CConfigBase* config) { m_config = config; }

    int GetIndexCount(int period) override;
    int GetIndexCapability(int period) override;
    int GetPageCapability(int period) override;

private:
    // Returns the attribute of the K-line child whose type matches the period's name, or -1.
    int PeriodValue(int period, const char* attribute);

    CConfigBase* m_config;
    // Page capability per period, holding only values that were found.
    CMap<int, int, int, int> m_pageCapability;
};
