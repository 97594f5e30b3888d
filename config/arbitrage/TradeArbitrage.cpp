/*
 * CTradeArbitrage loads or starts one in-memory XML document and builds each section on first
 * request, using the root and document it holds at that moment. It saves the file in Release just
 * before deleting itself. Sections find their nodes by path through the document and convert
 * attribute text. They write changes into the elements only, and each section keeps its own lists
 * and cached values, deleted with it before the document.
 */
#include "TradeArbitrage.h"

#include <cstdlib>

namespace {

// Gives null whenever the root or the document is missing, as for a section made before Load. The
// root is only checked; the lookup runs on the document.
TiXmlNode* Select(CNodeDocument* document, TiXmlElement* root, const char* base, const char* sub) {
    return root && document ? document->SelectNode(base, sub, -1) : nullptr;
}

CString ValueOf(TiXmlNode* node, const char* name) { return AttributeText(node, name); }

}  // namespace

// ---------------------------------------------------------------- alarms

CAlarmConfig::CAlarmConfig(TiXmlElement* root, CNodeDocument* document)
    : m_voices(nullptr), m_basis(nullptr), m_root(root), m_document(document) {}

CAlarmConfig::~CAlarmConfig() {
    delete m_voices;
    delete m_basis;
}

TiXmlNode* CAlarmConfig::YieldNode() { return Select(m_document, m_root, "//alarm", "yield"); }

// The first basisalarm of the document: its items are the basis list, its attributes the switch.
TiXmlNode* CAlarmConfig::BasisNode() { return Select(m_document, m_root, "//alarm", "//basisalarm"); }

IVoiceList* CAlarmConfig::GetVoiceList() {
    if (!m_voices) m_voices = new CVoiceList(Select(m_document, m_root, "//alarm", "//voice"), m_document);
    return m_voices;
}

IBasisList* CAlarmConfig::GetBasisList() {
    if (!m_basis) m_basis = new CBasisList(BasisNode(), m_document);
    return m_basis;
}

BOOL CAlarmConfig::IsYieldAlarmOpen() { return IsFlagOne(ValueOf(YieldNode(), "isopen")); }
double CAlarmConfig::GetYield() { return atof(ValueOf(YieldNode(), "value").GetString()); }
BOOL CAlarmConfig::IsBasisAlarmOpen() { return IsFlagOne(ValueOf(BasisNode(), "isopen")); }
WORD CAlarmConfig::GetBasisType() { return static_cast<WORD>(atoi(ValueOf(BasisNode(), "basistype").GetString())); }
void CAlarmConfig::SetYieldAlarmOpen(int open) { WriteInt(YieldNode(), "isopen", open); }
void CAlarmConfig::SetBasisAlarmOpen(int open) { WriteInt(BasisNode(), "isopen", open); }
void CAlarmConfig::SetYield(double value) { WriteDouble(YieldNode(), "value", value); }
// Widened from short to int for the write. After the WORD cast in GetBasisType, a stored -1 reads
// back as 65535.
void CAlarmConfig::SetBasisType(short type) { WriteInt(BasisNode(), "basistype", type); }

// ---------------------------------------------------------------- named values

CMiscellaneousConfig::CMiscellaneousConfig(TiXmlElement* root, CNodeDocument* document)
    : m_entrust(nullptr), m_root(root), m_document(document) {}

CMiscellaneousConfig::~CMiscellaneousConfig() {
    m_values.clear();
    delete m_entrust;
}

IEntrustConfigList* CMiscellaneousConfig::GetEntrustConfigList() {
    if (!m_entrust)
        m_entrust = new CEntrustConfigList(Select(m_document, m_root, "//Miscellaneous", "entrust"), m_document);
    return m_entrust;
}

// Searched under the first Miscellaneous element when there is one, else directly under the root.
// An empty name, or a missing root or document, finds nothing.
TiXmlElement* CMiscellaneousConfig::Named(const CString& name) {
    if (!m_root || !m_document || name.IsEmpty()) return nullptr;
    TiXmlNode* base = xpath::FirstNode(m_root, "//Miscellaneous");
    return ChildElementNamed(base ? base : m_root, name.GetString());
}

// A name with no element is neither written nor cached, so this can change values but cannot add
// them.
void CMiscellaneousConfig::SetValue(const CString& name, const CString& value) {
    TiXmlElement* element = Named(name);
    if (!element) return;
    m_values[name.GetString()] = value;
    element->SetAttribute("value", value.GetString());
}

// Served from the cache only when the cached text is non-empty. An empty value is read again from
// the element on every call.
CString CMiscellaneousConfig::GetValue(const CString& name) {
    auto cached = m_values.find(name.GetString());
    if (cached != m_values.end() && !cached->second.IsEmpty()) return cached->second;
    TiXmlElement* element = Named(name);
    if (!element) return CString();
    CString value = AttributeText(element, "value");
    m_values[name.GetString()] = value;
    return value;
}

// ---------------------------------------------------------------- cost tables

CCostConfig::CCostConfig(TiXmlElement* root, CNodeDocument* document)
    : m_stock(nullptr), m_futures(nullptr), m_root(root), m_document(document) {}

CCostConfig::~CCostConfig() {
    delete m_futures;
    delete m_stock;
}

// Only categories 0x1000 and 0x4000 have lists; any other gives null. A list is kept once made,
// but a missing cost node is looked up again on the next call.
ICostList* CCostConfig::GetCostList(WORD category) {
    CCostList** list = category == 0x1000 ? &m_stock : category == 0x4000 ? &m_futures : nullptr;
    if (!list) return nullptr;
    if (!*list) {
        TiXmlNode* element = Select(m_document, m_root, "//cost", category == 0x1000 ? "stock" : "futures");
        if (element) *list = new CCostList(element, m_document);
    }
    return *list;
}

// ---------------------------------------------------------------- fund limits

CFundConfig::CFundConfig(TiXmlElement* root, CNodeDocument* document)
    : m_root(root), m_document(document), m_totalFund(-1.0), m_maxRiskRatio(-1.0), m_marginRatio(-1.0) {}

// Returns 0 without caching when the fund node is missing. A stored negative value is parsed again
// on each call, because a negative cache means unread.
double CFundConfig::Read(double& cache, const char* name) {
    if (cache >= 0) return cache;
    TiXmlNode* element = Select(m_document, m_root, "//fund", name);
    if (!element) return 0.0;
    cache = atof(ValueOf(element, "value").GetString());
    return cache;
}

// The cache takes the value even when the fund node is missing, so later reads return it although
// the document holds none.
void CFundConfig::Write(double& cache, const char* name, double value) {
    cache = value;
    WriteDouble(Select(m_document, m_root, "//fund", name), "value", value);
}

// ---------------------------------------------------------------- the object

CTradeArbitrage::CTradeArbitrage(const CString& folder)
    : m_alarm(nullptr),
      m_misc(nullptr),
      m_cost(nullptr),
      m_fund(nullptr),
      m_root(nullptr),
      m_document(new CNodeDocument),
      m_path(folder + "config\\Arbitrage.xml") {}

CTradeArbitrage::~CTradeArbitrage() {
    delete m_alarm;
    delete m_cost;
    delete m_fund;
    delete m_misc;
    delete m_document;
}

// Must run before any section is requested. Sections keep the root they were built with, so one
// built before Load keeps a null root.
BOOL CTradeArbitrage::Load() {
    if (!m_document->LoadOrStart(m_path)) return FALSE;
    m_root = m_document->Root();
    return m_root ? TRUE : FALSE;
}

// The object deletes itself, so nothing may use it, or any section, list or item from it,
// afterwards. With no root, as after a failed Load, nothing is saved.
void CTradeArbitrage::Release() {
    // Every change was made in memory; this is where it reaches the file (a failed write is ignored).
    if (m_root) m_document->SaveFile(m_path);
    delete this;
}

IAlarmConfig* CTradeArbitrage::GetAlarmConfig() {
    if (!m_alarm) m_alarm = new CAlarmConfig(m_root, m_document);
    return m_alarm;
}

IMiscellaneousConfig* CTradeArbitrage::GetMiscellaneousConfig() {
    if (!m_misc) m_misc = new CMiscellaneousConfig(m_root, m_document);
    return m_misc;
}

ICostConfig* CTradeArbitrage::GetCostConfig() {
    if (!m_cost) m_cost = new CCostConfig(m_root, m_document);
    return m_cost;
}

IFundConfig* CTradeArbitrage::GetFundConfig() {
    if (!m_fund) m_fund = new CFundConfig(m_root, m_document);
    return m_fund;
}
