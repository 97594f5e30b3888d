// Typed shortcuts and order-type markets from config\Keyboard.xml, read afresh on every call.
#pragma once

#include "corvane/IQvKeyboardCfg.h"

class CConfigBase;

class CQvKeyboardCfg final : public IQvKeyboardCfg {
public:
    CQvKeyboardCfg() : m_config(nullptr) {}
    CQvKeyboardCfg(const CQvKeyboardCfg&) = delete;
    CQvKeyboardCfg& operator=(const CQvKeyboardCfg&) = delete;

    BOOL IsBound() const { return m_config != nullptr; }
    void Bind(CConfigBase* config) { m_config = config; }

    int GetOrderTypeMarkets(CStringArray* out, CString orderTypeId) override;
    int GetShortcuts(CStringArray* out) override;

private:
    CConfigBase* m_config;
};
