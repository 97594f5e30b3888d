/*
 * Looks up trade parameters in an XML node tree. Every getter goes through Lookup, which asks
 * FindParamNode for the element named after the parameter and wraps it in a new object, or else
 * defers to the fallback list set by SetDefaultList. FindParamNode starts at the list's element,
 * or for keyed lists at the child that SelectKeyed picks from the given key or from the key SetKey
 * stored. It then tries the shared block named by the start element's config attribute. The cell
 * and account lists override only the key step, and CCellItem reads a cell's server id and
 * function tree.
 */
#include "CommParamList.h"

#include <cstdlib>

#include "ParamItems.h"

CCommParamList::CCommParamList(TiXmlNode* element, CNodeDocument* document)
    : CNodeTreeData(element, document), m_fallback(nullptr) {}

CCommParamList::~CCommParamList() {
    // The fallback is released once here; SetDefaultList has already released any fallback it
    // replaced.
    if (m_fallback) m_fallback->Release();
}

// The plain list has no key step, and because IsKeyed returns false FindParamNode never calls
// this.
TiXmlNode* CCommParamList::SelectKeyed(const CString&) { return m_element; }

bool CCommParamList::IsKeyed() { return false; }

void CCommParamList::SetDefaultList(ICCommParamList* fallback) {
    // A replaced fallback would otherwise be lost with everything it owns.
    if (m_fallback && m_fallback != fallback) m_fallback->Release();
    // Setting the same fallback again keeps the single reference instead of releasing it.
    m_fallback = fallback;
}

void CCommParamList::SetKey(const CString& cellId, const CString& account) {
    m_account = account;
    // For example, cellId "3" with account "42" gives "3-42", while an empty account leaves just
    // "3".
    m_key = account.IsEmpty() ? cellId : cellId + "-" + account;
}

TiXmlElement* CCommParamList::FindParamNode(const CString& key, const char* name) {
    TiXmlNode* start = m_element;
    if (IsKeyed()) {
        // An explicit key overrides the stored one. When both are empty, the search starts at the
        // list's own element.
        const CString k = key.IsEmpty() ? m_key : key;
        if (!k.IsEmpty()) start = SelectKeyed(k);
    }
    // A key that selects no child ends the search with NULL rather than falling back to the list's
    // element, so Lookup turns to the fallback list.
    if (!start || !name || !*name) return nullptr;
    // A parameter directly under the start element wins over one in the shared block.
    if (TiXmlElement* own = ChildElementNamed(start, name)) return own;
    // The shared block is found by comparing tags: the attribute's text is never an expression.
    const CString config = AttributeText(start, "config");
    if (config.IsEmpty() || !m_document) return nullptr;
    TiXmlNode* block = DescendantNamed(&m_document->Document(), config.GetString());
    // When no element carries the config tag, the parameter is searched for under the document
    // root instead.
    return ChildElementNamed(block ? block : m_document->Root(), name);
}

template <class Result, class Make, class Ask>
Result* CCommParamList::Lookup(const CString& key, const char* name, Make make, Ask ask) {
    // Each hit allocates a new wrapper, so every call yields a fresh object. A miss with no
    // fallback yields NULL.
    if (TiXmlElement* found = FindParamNode(key, name)) return make(found);
    return m_fallback ? ask(m_fallback) : nullptr;
}

namespace {

template <class List>
auto Maker(CNodeDocument* document) {
    return [document](TiXmlElement* element) { return new List(element, document); };
}

}  // namespace

// Searches by the parameter's own tag and forwards both name and key unchanged to the fallback.
INodeTreeData* CCommParamList::GetParam(const CString& name, const CString& key) {
    return Lookup<INodeTreeData>(key, name.GetString(), Maker<CNodeTreeData>(m_document),
                                 [&](ICCommParamList* f) { return f->GetParam(name, key); });
}

INodeTreeData* CCommParamList::GetDefaultReqData(const CString& key) { return GetParam("DefaultReqData", key); }

ITradeAccountTypeList* CCommParamList::GetAccountTypeList(const CString& key) {
    return Lookup<ITradeAccountTypeList>(key, "AccountType", Maker<CTradeAccountTypeList>(m_document),
                                         [&](ICCommParamList* f) { return f->GetAccountTypeList(key); });
}

IModifyPassowrdTypeList* CCommParamList::GetModifyPasswordTypeList() {
    return Lookup<IModifyPassowrdTypeList>(CString(), "ModifyPassWordType", Maker<CModifyPassowrdTypeList>(m_document),
                                           [](ICCommParamList* f) { return f->GetModifyPasswordTypeList(); });
}

ITradeMarketList* CCommParamList::GetMarketTypeList() {
    return Lookup<ITradeMarketList>(CString(), "MarketType", Maker<CTradeMarketList>(m_document),
                                    [](ICCommParamList* f) { return f->GetMarketTypeList(); });
}

// These fixed parameters pass an empty key, so keyed lists use the key stored by SetKey.
INodeTreeData* CCommParamList::GetSHSJWTType() { return GetParam("SHSJWTType", CString()); }
INodeTreeData* CCommParamList::GetSZSJWTType() { return GetParam("SZSJWTType", CString()); }
INodeTreeData* CCommParamList::GetExceedFlag() { return GetParam("ExceedFlag", CString()); }
INodeTreeData* CCommParamList::GetChargeType() { return GetParam("ChargeType", CString()); }
INodeTreeData* CCommParamList::GetDividendMethod() { return GetParam("DividendMethod", CString()); }
INodeTreeData* CCommParamList::GetMoneyType() { return GetParam("MoneyType", CString()); }
INodeTreeData* CCommParamList::GetStockEntrustType() { return GetParam("StockEntrustType", CString()); }
INodeTreeData* CCommParamList::GetIDKind() { return GetParam("IDKind", CString()); }
INodeTreeData* CCommParamList::GetEntrustStatus() { return GetParam("EntrustStatus", CString()); }
INodeTreeData* CCommParamList::GetFundAccRiskTypes() { return GetParam("FundAccRiskTypes", CString()); }
INodeTreeData* CCommParamList::GetQXPriceSelect() { return GetParam("QXPriceSelect", CString()); }

IFundRiskQuestionList* CCommParamList::GetQuestionParam() {
    return Lookup<IFundRiskQuestionList>(CString(), "QuestionParam", Maker<CFundRiskQuestionList>(m_document),
                                         [](ICCommParamList* f) { return f->GetQuestionParam(); });
}

IFareSetList* CCommParamList::GetStockFareSet() {
    return Lookup<IFareSetList>(CString(), "StockFareSet", Maker<CFareSetList>(m_document),
                                [](ICCommParamList* f) { return f->GetStockFareSet(); });
}

IFareSetList* CCommParamList::GetFutureFareSet() {
    return Lookup<IFareSetList>(CString(), "FutureFareSet", Maker<CFareSetList>(m_document),
                                [](ICCommParamList* f) { return f->GetFutureFareSet(); });
}

// ---------------------------------------------------------------- cells and accounts

bool IsCellKey(const CString& key) {
    // Rejects an empty key, and any key with a character other than a digit, such as a sign or a
    // dot.
    if (key.IsEmpty()) return false;
    for (int i = 0; i < key.GetLength(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

TiXmlNode* CCellList::SelectKeyed(const CString& k) {
    // Cells are keyed by number, as an unquoted id comparison does: "07" finds id="7". Anything
    // but digits finds no cell, so the account key "3-42" never selects a cell.
    if (!IsCellKey(k) || !m_element) return nullptr;
    const double wanted = atof(k.GetString());
    for (TiXmlElement* cell = m_element->FirstChildElement(); cell; cell = cell->NextSiblingElement()) {
        if (strcmp(cell->Value(), "Cell") != 0) continue;
        double id = 0;
        // Only Cell elements are considered. The first whose id parses to the same number wins,
        // and a cell without a numeric id is passed over.
        if (xpath::NumberValue(cell, "@id", &id) && id == wanted) return cell;
    }
    return nullptr;
}

TiXmlNode* CAccountConfigList::SelectKeyed(const CString& k) {
    if (!m_element || !m_document) return nullptr;
    // The key goes into the selection as a bound parameter and is never spliced into the
    // expression text.
    return m_document->SelectChild(-1, m_element, "Account" + xpath::KeyStep("id"), {k.GetString()});
}

int CCellItem::GetServerId() {
    // serverid is preferred, with the cell's id used when it is absent. Text that is not a number
    // gives 0 through atoi.
    CString server = Text("serverid");
    if (server.IsEmpty()) server = Text("id");
    return atoi(server.GetString());
}

TiXmlElement* CCellItem::GetFunctionTree() {
    const CString config = Text("config");
    if (config.IsEmpty() || !m_element) return nullptr;
    // The config-named element is looked up under the cell's grandparent, beside the cell list,
    // and its FunctionTree child is returned.
    TiXmlNode* parent = m_element->Parent();
    TiXmlNode* root = parent ? parent->Parent() : nullptr;
    return ChildElementNamed(ChildElementNamed(root, config.GetString()), "FunctionTree");
}
