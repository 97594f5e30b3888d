/*
 * Implements the readers of system settings. Each reader looks up elements of its bound document
 * across all layers and returns a fallback when unbound or not found: INT_MAX for support flags,
 * otherwise FALSE, empty text, an unchanged count or -1. Update dates are the one value written;
 * they are stored on a server element chosen by type. K-line sizes are found by mapping the period
 * to a type name, and page capability is cached per period once a value is found.
 */
#include "QvSystemSettings.h"

#include <climits>
#include <cstring>

#include <xpath/XPath.h>

#include "ConfigBase.h"
#include "ElementText.h"

namespace {

const int kUnset = INT_MAX;

// 48 maps to min5 and 192 to min1; every other period maps to day.
const char* PeriodName(int period) {
    switch (period) {
    case 48:
        return "min5";
    case 192:
        return "min1";
    default:
        return "day";
    }
}

}  // namespace

CQvSystemReader::~CQvSystemReader() {
    if (m_config) m_config->Close(m_saveAtClose);
}

BOOL CQvSystemReader::SaveDocument() {
    return m_config ? m_config->Save("") : TRUE;
}

// Returns INT_MAX when unbound or absent, so only a stored value can read as 0.
int CQvQuoteSys::Support(const char* path) {
    return m_config ? m_config->GetInt(path, "value", kUnset, "", "", CFG_LAYER_ALL) : kUnset;
}

int CQvQuoteSys::GetSupportLevel2() { return Support("//QvSystem/SupportLevel2"); }
int CQvQuoteSys::GetSupportFutures() { return Support("//QvSystem/SupportFutures"); }
int CQvQuoteSys::GetSupportHK() { return Support("//QvSystem/SupportHK"); }
int CQvQuoteSys::GetSupportWP() { return Support("//QvSystem/SupportWP"); }
int CQvQuoteSys::GetSupportInfo() { return Support("//QvSystem/SupportInfo"); }

BOOL CQvGraphCfg::GetHighlight(int* times, int* span) {
    TiXmlNode* highlight = m_config ? m_config->FindNode("//QvGraph/QuoteReport/Highlight", CFG_LAYER_ALL) : nullptr;
    // When FALSE is returned, both outputs are left untouched; a missing attribute sets its output
    // to 0.
    if (!highlight) return FALSE;
    if (times) *times = AttributeInt(highlight, "times", 0);
    if (span) *span = AttributeInt(highlight, "span", 0);
    return TRUE;
}

CString CQvInfo::GetInfoProvider() {
    if (!m_config) return CString();
    return m_config->GetString(m_basePath + "/InfoProvider", "value", "", "", "", CFG_LAYER_ALL);
}

int CQvMiscellany::GetLeadStocks(CArray<CodeInfo, CodeInfo&>* out) {
    if (!out) return 0;
    TiXmlNode* lead = m_config ? m_config->FindNode("//Miscellany/Lead", CFG_LAYER_ALL) : nullptr;
    // Appends to out without clearing it and returns the total size.
    for (TiXmlElement* stock = FirstChildElement(lead); stock; stock = NextElement(stock)) {
        CodeInfo code;
        memset(&code, 0, sizeof code);
        code.codeType = static_cast<uint16_t>(AttributeInt(stock, "codeType", 0));
        const char* text = AttributeText(stock, "code");
        // Codes longer than the field are cut to its size, and the rest of the field stays zero
        // from the memset.
        memcpy(code.code, text, strnlen(text, sizeof code.code));
        out->Add(code);
    }
    return static_cast<int>(out->GetSize());
}

BOOL CQvMiscellany::GetServerUpdateDate(CString type, CString name, CString& out) {
    if (!m_config) return FALSE;
    // The type travels as a parameter of the lookup.
    out = m_config->GetString("//Miscellany/ServerUpdateDate/server", name, "", "type", type, CFG_LAYER_ALL);
    // An empty stored date reads the same as a missing one.
    return out.IsEmpty() ? FALSE : TRUE;
}

BOOL CQvMiscellany::SetServerUpdateDate(CString type, CString name, CString value) {
    // The name becomes an attribute name of the user file: only a plain name keeps it readable.
    if (!m_config || !xpath::IsName(name.GetString())) return FALSE;
    TiXmlElement* dates = m_config->AddNode("//Miscellany/ServerUpdateDate", "", "");
    // If AddNode gives no element, nothing is written.
    if (!dates) return FALSE;
    TiXmlElement* server = FirstChildElement(dates);
    while (server && type != AttributeText(server, "type")) server = NextElement(server);
    if (!server) {
        server = AppendElement(dates, "server");
        server->SetAttribute("type", type.GetString());
    }
    server->SetAttribute(name.GetString(), value.GetString());
    MarkUserModified(m_config);
    return TRUE;
}

int CQVDataCacheCfg::PeriodValue(int period, const char* attribute) {
    TiXmlNode* kline = m_config ? m_config->FindNode("//Download/KLine", CFG_LAYER_ALL) : nullptr;
    if (!kline) return -1;
    const char* name = PeriodName(period);
    for (TiXmlElement* child = FirstChildElement(kline); child; child = NextElement(child))
        if (strcmp(AttributeText(child, "type"), name) == 0) return AttributeInt(child, attribute, 0);
    return -1;
}

int CQVDataCacheCfg::GetIndexCount(int period) { return PeriodValue(period, "indexcount"); }

int CQVDataCacheCfg::GetIndexCapability(int period) { return PeriodValue(period, "indexcapability"); }

int CQVDataCacheCfg::GetPageCapability(int period) {
    int cached = 0;
    // Only values that were found are cached; a -1 result is looked up again on the next call.
    // Example: if period 48 yields 200, then 200 is stored under 48 and later calls skip the
    // document.
    if (m_pageCapability.Lookup(period, cached)) return cached;
    int value = PeriodValue(period, "PageCapability");
    if (value != -1) m_pageCapability.SetAt(period, value);
    return value;
}
