/*
 * Wraps the XML of a tables document in interface objects: tables hold columns, while data
 * dictionaries, colour rules and request-parameter sets are found by their Name attribute under
 * their own sections. Every lookup creates a new wrapper over the found node, or returns NULL. A
 * column reads its attributes on demand, caches its name, display name and alignment, and resolves
 * its dictionary and colour rule through the dictionary source, keeping and releasing those
 * objects itself. Helpers turn a value into dictionary text, a colour from "#RRGGBB" text, or a
 * number shaped by a DispFormat pattern.
 */
#include "TradeTables.h"

#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------- tables

CTradeTables::CTradeTables(const CString& filePath, ITradeDictSource* dictionaries)
    : m_filePath(filePath), m_dictionaries(dictionaries) {}

// The base list's item lookups come through GetItemNode, so each table it yields is a CTradeTable
// sharing this document and dictionary source.
ITradeTable* CTradeTables::GetTableNode(const std::string& path, const xpath::Values& values, int index) {
    TiXmlNode* found = SelectUnderContainer(path, values, index);
    return found ? new CTradeTable(found, m_document, m_dictionaries) : nullptr;
}

INodeData* CTradeTables::GetItemNode(const std::string& path, const xpath::Values& values, int index) {
    return GetTableNode(path, values, index);
}

namespace {

// Looks up the first Item under base whose Name equals name; root only gates on a loaded document,
// the search runs through the document's SelectNode.
template <class Wrapper>
Wrapper* SelectNamed(CNodeDocument* document, TiXmlElement* root, const char* base, const CString& name) {
    if (!root) return nullptr;
    TiXmlNode* found = document->SelectNode(base, "Item" + xpath::KeyStep("Name"), -1, {name.GetString()});
    return found ? new Wrapper(found, document) : nullptr;
}

// First element from the first "Column" child on whose Name is value: its attribute, else value.
CString& LookUpColumn(CString& out, TiXmlNode* element, const CString& value, const char* attribute) {
    // Without a matching Column the input comes back unchanged, e.g. value "1" with no Column
    // Name="1" gives "1".
    out = value;
    for (TiXmlElement* at = ChildElementNamed(element, "Column"); at; at = at->NextSiblingElement()) {
        const char* name = at->Attribute("Name");
        if (name && value == name) {
            out = AttributeText(at, attribute);
            break;
        }
    }
    return out;
}

}  // namespace

ITradeDict* CTradeTables::GetDataDict(const CString& name) {
    return SelectNamed<CTradeDict>(m_document, m_root, "//DataDict", name);
}

ITradeColor* CTradeTables::GetColor(const CString& name) {
    return SelectNamed<CTradeColor>(m_document, m_root, "//Color", name);
}

INodeTreeData* CTradeTables::GetReqParam(int id) {
    CString text;
    // Request-parameter sets are named by the decimal id, e.g. 5 is looked up as "5".
    text.Format("%d", id);
    return SelectNamed<CNodeTreeData>(m_document, m_root, "//ReqParam", text);
}

CString& CTradeDict::Translate(CString& out, const CString& value) {
    return LookUpColumn(out, m_element, value, "DispName");
}

CString& CTradeColor::GetColorText(CString& out, const CString& value) {
    return LookUpColumn(out, m_element, value, "Color");
}

// ---------------------------------------------------------------- one table

CTradeTable::CTradeTable(TiXmlNode* element, CNodeDocument* document, ITradeDictSource* dictionaries)
    : CNodeData(element, document), m_dictionaries(dictionaries) {}

ITradeColumn* CTradeTable::GetColumnNode(const std::string& path, const xpath::Values& values, int index) {
    // Index -1 is used by FindColumn for a keyed lookup; GetColumn passes a position.
    if (!m_element || !m_document) return nullptr;
    TiXmlNode* found = m_document->SelectChild(index, m_element, path, values);
    return found ? new CTradeColumn(found, m_document, m_dictionaries) : nullptr;
}

// Counts Column child elements only; other children are skipped.
int CTradeTable::GetColumnCount() {
    int count = 0;
    for (TiXmlElement* at = m_element ? m_element->FirstChildElement("Column") : nullptr; at;
         at = at->NextSiblingElement("Column"))
        ++count;
    return count;
}

ITradeColumn* CTradeTable::GetColumn(int index) { return GetColumnNode("Column", xpath::Values(), index); }

ITradeColumn* CTradeTable::FindColumn(const CString& name) {
    return GetColumnNode("Column" + xpath::KeyStep("Name"), {name.GetString()}, -1);
}

// ---------------------------------------------------------------- one column

CTradeColumn::CTradeColumn(TiXmlNode* element, CNodeDocument* document, ITradeDictSource* dictionaries)
    : m_element(element),
      m_document(document),
      m_align(3),
      m_format(TRUE),
      m_dict(TRUE),
      m_color(TRUE),
      m_dictObject(nullptr),
      m_colorObject(nullptr),
      m_dictionaries(dictionaries) {
    // Every column wrapper is counted from construction to destruction.
    WrapperCensus::Born();
}

CTradeColumn::~CTradeColumn() {
    if (m_dictObject) m_dictObject->Release();
    if (m_colorObject) m_colorObject->Release();
    WrapperCensus::Died();
}

// Columns are made with new by GetColumnNode and freed by their holder through Release.
void CTradeColumn::Release() { delete this; }

CString& CTradeColumn::GetAttribute(CString& out, const CString& name) {
    out = "";
    // The name goes into an XPath attribute step, so anything that is not a plain XML name gives
    // empty text instead of an expression.
    if (!m_document || !m_element || !xpath::IsName(name.GetString())) return out;
    return m_document->EvalString(out, m_element, "@" + std::string(name.GetString()));
}

CString& CTradeColumn::GetName(CString& out) {
    // Cached on first read; an empty Name is read again on each call, since empty also means not
    // yet read.
    if (m_name.IsEmpty()) GetAttribute(m_name, "Name");
    out = m_name;
    return out;
}

CString& CTradeColumn::GetDispName(CString& out) {
    if (m_dispName.IsEmpty()) GetAttribute(m_dispName, "DispName");
    out = m_dispName;
    return out;
}

int CTradeColumn::GetAlign() {
    // 3 is the not-yet-read mark set in the constructor; "R" maps to 2, "M" to 1, and anything
    // else, no Align included, to 0.
    if (m_align == 3) {
        CString align;
        GetAttribute(align, "Align");
        m_align = align == "R" ? 2 : align == "M" ? 1 : 0;
    }
    return m_align;
}

ITradeDict* CTradeColumn::GetDataDict() {
    // A resolved object is returned from cache; once DataDict is found empty, m_dict stays FALSE
    // and NULL comes back without another read. If the tables or the named dictionary are missing,
    // nothing is cached and the next call looks again.
    if (!m_dict || m_dictObject) return m_dictObject;
    CString name;
    if (GetAttribute(name, "DataDict").IsEmpty()) {
        m_dict = FALSE;
        return nullptr;
    }
    ITradeTables* tables = m_dictionaries ? m_dictionaries->DictionaryTables() : nullptr;
    if (tables) m_dictObject = tables->GetDataDict(name);
    return m_dictObject;
}

ITradeColor* CTradeColumn::GetColor() {
    if (!m_color || m_colorObject) return m_colorObject;
    // The rule name is kept in m_colorRule because GetValueColor tests it.
    if (GetAttribute(m_colorRule, "Color").IsEmpty()) {
        m_color = FALSE;
        return nullptr;
    }
    ITradeTables* tables = m_dictionaries ? m_dictionaries->DictionaryTables() : nullptr;
    if (tables) m_colorObject = tables->GetColor(m_colorRule);
    return m_colorObject;
}

CString& CTradeColumn::TranslateValue(CString& out, const CString& value) {
    if (ITradeDict* dict = GetDataDict()) return dict->Translate(out, value);
    out = value;
    return out;
}

COLORREF CTradeColumn::GetValueColor(CString value) {
    ITradeColor* rule = GetColor();
    if (!rule) return 0;
    // The profit_float rule compares numbers, not texts: the value becomes "g" above zero, "l"
    // below and "e" at zero, e.g. "-3.5" gives "l", and that letter is looked up; a non-numeric
    // value reads as 0 and gives "e".
    if (m_colorRule == "profit_float") {
        const double number = atof(value.GetString());
        value = number > 0 ? "g" : number < 0 ? "l" : "e";
    }
    CString text;
    // With no colour rule, or a rule text without '#', the colour is 0.
    return ColorOfText(rule->GetColorText(text, value));
}

CString& CTradeColumn::FormatValue(CString& out, const CString& value) {
    out = value;
    if (!m_format) return out;
    CString format;
    // The DispFormat attribute is read on every call; only its absence is remembered through
    // m_format.
    if (GetAttribute(format, "DispFormat").IsEmpty()) {
        m_format = FALSE;
        return out;
    }
    out = FormatByDispFormat(format, value);
    return out;
}

COLORREF ColorOfText(const CString& text) {
    if (text.IsEmpty() || text.Find('#') < 0) return 0;
    // Reads the two hex digits at first as one byte: "#FF8000" gives red 255, green 128 and blue
    // 0, so 255 + 128*256 + 0 = 0x0080FF.
    auto part = [&](int first) {
        CString digits = "0x" + text.Mid(first, 2);
        return static_cast<COLORREF>(strtol(digits.GetString(), nullptr, 16) & 0xFF);
    };
    return part(1) + part(3) * 256 + part(5) * 65536;
}

CString FormatByDispFormat(const CString& format, const CString& value) {
    // group counts every '#' in the format and is used as the grouping width, e.g. "#,###" gives 4
    // and "###" gives 3.
    int group = 0;
    for (int i = 0; i < format.GetLength(); ++i)
        if (format[i] == '#') ++group;
    // decimals counts the '0's directly after the first '.', e.g. "0.00" gives 2 and "0.#0" gives
    // 0.
    int decimals = 0;
    const int point = format.Find('.');
    if (point >= 0)
        for (int i = point + 1; i < format.GetLength() && format[i] == '0'; ++i) ++decimals;
    // Two digits of precision at most, so the pattern built below always fits its buffer.
    if (decimals > 99) decimals = 99;
    char pattern[16];
    // Builds a printf pattern such as "%.2f" for decimals 2.
    snprintf(pattern, sizeof pattern, "%%.%df", decimals);
    CString text;
    text.Format(pattern, atof(value.GetString()));
    // d marks the end of the integer part: the '.' position, else the text length when there is no
    // point or the text starts with one.
    int d = text.Find('.');
    if (d <= 0) d = text.GetLength();
    if (group > 0) {
        // Commas go in right to left, so earlier positions do not shift: "-1234567.50" with group
        // 3 starts at d=8, inserts at 5 and then at 2, giving "-1,234,567.50"; a sign just before
        // d gets no comma, so "-123456.0" becomes "-123,456.0".
        while (d >= 0) {
            d -= group;
            if (d > 0 && text[d - 1] != '-') text.Insert(d, ',');
        }
    }
    return text;
}
