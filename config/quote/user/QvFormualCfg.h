// The stock-selection settings of config\formula.xml, a file with no lower layer.
#pragma once

#include "corvane/IQvFormualCfg.h"

class CConfigBase;

class CQvFormualCfg final : public IQvFormualCfg {
public:
    CQvFormualCfg() : m_config(nullptr) {}
    CQvFormualCfg(const CQvFormualCfg&) = delete;
    CQvFormualCfg& operator=(const CQvFormualCfg&) = delete;

    BOOL IsBound() const { return m_config != nullptr; }
    // Stores the pointer without reading the document or taking ownership. Passing NULL unbinds,
    // and the getters then fall back to their empty defaults.
    void Bind(CConfigBase* config) { m_config = config; }

    BOOL Save() override;
    CString GetTime() override;
    CString GetStockRange() override;
    int GetOption() override;
    BOOL SetTime(const char* text) override;
    BOOL SetStockRange(const char* text) override;
    BOOL SetOption(int option) override;

private:
    // Null until Bind; each member checks it before use.
    CConfigBase* m_config;
};
