#include "QvKeyboardCfg.h"

#include "ConfigBase.h"
#include "ElementText.h"

// The first layer holding the element supplies the whole list: a user list replaces the shipped one.
int CQvKeyboardCfg::GetOrderTypeMarkets(CStringArray* out, CString orderTypeId) {
    if (!out || !m_config) return -1;
    // The order type's name travels as a parameter of the lookup, never inside the expression.
    TiXmlNode* type = m_config->FindNode("//KeyboardOrderType/OrderType", "id", orderTypeId, CFG_LAYER_ALL);
    if (!type) return -1;
    for (TiXmlElement* item = FirstChildElement(type); item; item = NextElement(item))
        out->Add(AttributeText(item, "MarketType"));
    return static_cast<int>(out->GetSize());
}

int CQvKeyboardCfg::GetShortcuts(CStringArray* out) {
    if (!out || !m_config) return -1;
    TiXmlNode* list = m_config->FindNode("//KeyboardCutShort", CFG_LAYER_ALL);
    if (!list) return -1;
    for (TiXmlElement* item = FirstChildElement(list); item; item = NextElement(item)) {
        out->Add(AttributeText(item, "Key"));
        out->Add(AttributeText(item, "KeyName"));
        out->Add(AttributeText(item, "CmdID"));
    }
    return static_cast<int>(out->GetSize());
}
