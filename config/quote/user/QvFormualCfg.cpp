/*
 * Reads and writes the stock-selection time, stock range and option through the bound document;
 * reads consult all layers. When unbound, getters return an empty string or kNeverSet, setters
 * return FALSE and Save returns TRUE.
 */
#include "QvFormualCfg.h"

#include "ConfigBase.h"

namespace {

const char kTime[] = "//selectstock/time";
const char kStockRange[] = "//selectstock/stockrange";
const char kOption[] = "//selectstock/option";
// GetOption returns this when no layer holds the option, so an unset option stays distinct from a
// stored 0.
const int kNeverSet = 0x7fffffff;

}  // namespace

BOOL CQvFormualCfg::Save() {
    return m_config ? m_config->Save("") : TRUE;
}

CString CQvFormualCfg::GetTime() {
    return m_config ? m_config->GetString(kTime, "value", "", "", "", CFG_LAYER_ALL) : CString();
}

CString CQvFormualCfg::GetStockRange() {
    return m_config ? m_config->GetString(kStockRange, "value", "", "", "", CFG_LAYER_ALL) : CString();
}

int CQvFormualCfg::GetOption() {
    return m_config ? m_config->GetInt(kOption, "value", kNeverSet, "", "", CFG_LAYER_ALL) : kNeverSet;
}

BOOL CQvFormualCfg::SetTime(const char* text) {
    return m_config ? m_config->SetString(kTime, "value", text, "", "") : FALSE;
}

BOOL CQvFormualCfg::SetStockRange(const char* text) {
    return m_config ? m_config->SetString(kStockRange, "value", text, "", "") : FALSE;
}

BOOL CQvFormualCfg::SetOption(int option) {
    return m_config ? m_config->SetInt(kOption, "value", option, "", "") : FALSE;
}
