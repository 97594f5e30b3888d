/*
 * Hands out interface objects over the three trade configuration documents. Each list getter looks
 * for its section under "//root" in its own document and wraps it in a newly made list, or returns
 * NULL when the document has no root or no such section. The switch object is made once over the
 * cell document and kept there. The account document adds an empty AccountConfig section under its
 * root and saves the file when that section is missing.
 */
#include "TradeConfigDocuments.h"

ICCommParamList* CTradeConfigDef::GetDefaultConfig() {
    TiXmlNode* found = m_root ? m_document->SelectNode("//root", "DefaultConfig", -1) : nullptr;
    return found ? new CCommParamList(found, m_document) : nullptr;
}

ICellList* CTradeConfigCell::GetCellConfig() {
    TiXmlNode* found = m_root ? m_document->SelectNode("//root", "CellConfig", -1) : nullptr;
    return found ? new CCellList(found, m_document) : nullptr;
}

ISwitchConfig* CTradeConfigCell::GetSwitchConfig() {
    if (!m_switch) m_switch = new CTradeSwitchConfig(m_root, m_document);
    return m_switch;
}

CString& CTradeSwitchConfig::GetQuickTrade(CString& out) {
    out = "";
    TiXmlNode* node = m_document ? m_document->SelectNode("Switch", "QuickTrade", -1) : nullptr;
    if (node && node->ToElement()) out = AttributeText(node, "value");
    return out;
}

IAccountConfigList* CTradeConfigAccount::GetAccountConfig() {
    if (!m_root) return nullptr;
    TiXmlNode* found = m_document->SelectNode("//root", "AccountConfig", -1);
    if (!found) {
        found = m_root->LinkEndChild(new TiXmlElement("AccountConfig"));
        // Written at once, so the section just linked is in the file as well as in memory.
        m_document->SaveFile(GetFilePath());
    }
    return found ? new CAccountConfigList(found, m_document) : nullptr;
}
