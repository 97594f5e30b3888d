/*
 * Reads indicator groups, template groups and the multi-day line setting from a bound CConfigBase,
 * and writes the multi-day choice back to its user layer. Index and template groups are parsed
 * once per group value into heap records that the two cache maps own; callers get those same
 * pointers appended to their arrays and must not free them, since the destructor does. The
 * multi-day parameters are loaded on first use into m_multiDayParams, with m_multiDayType at -1
 * meaning not yet loaded. Bind must come first, or calls return only the empty or INT_MAX
 * defaults.
 */
#include "QvKLineTab.h"

#include <climits>

#include "ConfigBase.h"
#include "ElementText.h"

namespace {

const char kIndexList[] = "//Index";
const char kTemplateList[] = "//Templete";

// Cache key for a group value: 7 becomes "7".
CString ValueKey(int value) {
    CString key;
    key.Format("%d", value);
    return key;
}

template <typename Record>
void FreeGroups(CMapStringToPtr& groups) {
    POSITION at = groups.GetStartPosition();
    while (at) {
        CString key;
        void* group;
        groups.GetNextAssoc(at, key, group);
        CArray<Record*>* records = static_cast<CArray<Record*>*>(group);
        // Records are deleted with their array, so pointers handed out by AppendGroup dangle after
        // this.
        for (INT_PTR i = 0; i < records->GetSize(); ++i) delete records->GetAt(i);
        delete records;
    }
    groups.RemoveAll();
}

// Appends the records of group value to out, read (by readRecord) from the group findGroup finds
// on the first call and served from groups after that; out's size, or 0 when there is no such group.
template <typename Record, typename FindGroup, typename ReadRecord>
int AppendGroup(CMapStringToPtr& groups, int value, FindGroup findGroup, ReadRecord readRecord,
                CArray<Record*>* out) {
    void* cached = nullptr;
    // A value with no group caches nothing, so each later call searches the document again; a
    // group with no items caches an empty array.
    if (!groups.Lookup(ValueKey(value), cached)) {
        TiXmlElement* group = findGroup();
        // Returns 0 here even when out already holds records.
        if (!group) return 0;
        CArray<Record*>* records = new CArray<Record*>;
        for (TiXmlElement* item = FirstChildElement(group); item; item = NextElement(item)) {
            Record* record = new Record;
            readRecord(item, record);
            records->Add(record);
        }
        groups.SetAt(ValueKey(value), records);
        cached = records;
    }
    // Appends the cached pointers, not copies; the result counts what out already held, so an out
    // with 2 entries plus a 3-record group gives 5.
    out->Append(*static_cast<CArray<Record*>*>(cached));
    return static_cast<int>(out->GetSize());
}

}  // namespace

CQvKLineTab::~CQvKLineTab() {
    if (m_config) m_config->Close(FALSE);
    FreeGroups<TechIndex>(m_indexGroups);
    FreeGroups<TechTemplete>(m_templateGroups);
}

CString CQvKLineTab::GetDefaultGroup() {
    return m_config ? m_config->GetString("//TechKLineTabSet", "DefaultGroup", "", "", "", CFG_LAYER_ALL) : CString();
}

int CQvKLineTab::GetIndexGroupCount() {
    // INT_MAX stands both for an unbound object and for a list without a count attribute.
    return m_config ? m_config->GetInt(kIndexList, "count", INT_MAX, "", "", CFG_LAYER_ALL) : INT_MAX;
}

int CQvKLineTab::GetTemplateGroupCount() {
    return m_config ? m_config->GetInt(kTemplateList, "count", INT_MAX, "", "", CFG_LAYER_ALL) : INT_MAX;
}

TiXmlElement* CQvKLineTab::FindGroup(const char* listPath, int value) {
    TiXmlNode* list = m_config ? m_config->FindNode(listPath, CFG_LAYER_ALL) : nullptr;
    // A group without a value attribute reads as 0, so it matches a request for value 0.
    for (TiXmlElement* group = FirstChildElement(list); group; group = NextElement(group))
        if (AttributeInt(group, "value", 0) == value) return group;
    return nullptr;
}

// An unknown value gives an empty name, since AttributeText treats the NULL group as having no
// attribute.
CString CQvKLineTab::GetIndexGroupName(int value) { return AttributeText(FindGroup(kIndexList, value), "name"); }

CString CQvKLineTab::GetTemplateGroupName(int value) {
    return AttributeText(FindGroup(kTemplateList, value), "name");
}

int CQvKLineTab::GetIndexGroup(int value, CArray<TechIndex*>* out) {
    if (!out) return 0;
    return AppendGroup(
        m_indexGroups, value, [&] { return FindGroup(kIndexList, value); },
        [](TiXmlElement* item, TechIndex* index) {
            // Text longer than the record's field is cut to fit by CopyField.
            CopyField(index->name, AttributeText(item, "name"));
            CopyField(index->index_name, AttributeText(item, "index_name"));
            index->index_type = AttributeInt(item, "index_type", 0);
            index->line_type = AttributeInt(item, "line_type", 0);
        },
        out);
}

int CQvKLineTab::GetTemplateGroup(int value, CArray<TechTemplete*>* out) {
    if (!out) return 0;
    return AppendGroup(
        m_templateGroups, value, [&] { return FindGroup(kTemplateList, value); },
        [](TiXmlElement* item, TechTemplete* templete) {
            CopyField(templete->name, AttributeText(item, "name"));
            CopyField(templete->Default_Index, AttributeText(item, "Default_Index"));
            templete->raito = AttributeDouble(item, "raito", 0.0);
        },
        out);
}

void CQvKLineTab::LoadMultiDayLine() {
    // A type still below zero means nothing was loaded; a missing //MultiDayLine keeps it so, and
    // the next call looks again.
    if (m_multiDayType >= 0 || !m_config) return;
    TiXmlNode* line = m_config->FindNode("//MultiDayLine", CFG_LAYER_ALL);
    if (!line) return;
    m_multiDayType = AttributeInt(line, "type", 0);
    for (TiXmlElement* child = FirstChildElement(line, "Param"); child; child = NextElement(child, "Param")) {
        MultiDayLineParam param;
        param.type = AttributeInt(child, "type", 0);
        param.value = AttributeInt(child, "value", 0);
        param.max_value = AttributeInt(child, "max_value", 0);
        // Keyed by the type cut to 16 bits, so 65537 and 1 share a key, and a later Param with the
        // same key replaces the earlier one.
        m_multiDayParams.SetAt(static_cast<short>(param.type), param);
    }
}

void CQvKLineTab::GetMultiDayLine(int* type, int* value) {
    LoadMultiDayLine();
    MultiDayLineParam param;
    // With no parameter for the current type, the outputs keep whatever the caller put there.
    if (!m_multiDayParams.Lookup(static_cast<short>(m_multiDayType), param)) return;
    if (type) *type = m_multiDayType;
    if (value) *value = param.value;
}

BOOL CQvKLineTab::GetMultiDayLineParam(const short* type, int* value, int* maxValue) {
    LoadMultiDayLine();
    MultiDayLineParam param;
    if (!type || !m_multiDayParams.Lookup(*type, param)) return FALSE;
    if (value) *value = param.value;
    if (maxValue) *maxValue = param.max_value;
    return TRUE;
}

void CQvKLineTab::SetMultiDayLine(const int* type, const int* value) {
    LoadMultiDayLine();
    MultiDayLineParam param;
    // Only a type already among the loaded parameters can be chosen; an unknown type, NULL input
    // or unbound object changes nothing.
    if (!type || !value || !m_config || !m_multiDayParams.Lookup(static_cast<short>(*type), param)) return;
    // An unchanged choice returns before any write or save.
    if (*type == m_multiDayType && *value == param.value) return;
    m_multiDayType = *type;
    param.value = *value;
    // The cache is updated first, so the element rebuilt below carries the new value.
    m_multiDayParams.SetAt(static_cast<short>(*type), param);

    if (TiXmlNode* own = m_config->FindNode("//MultiDayLine", CFG_LAYER_USER)) {
        own->ToElement()->SetAttribute("type", *type);
        // The value goes where the next load takes it from: the last parameter of the same 16-bit
        // type; a new parameter when the user's element has none, or the type alone would be kept.
        TiXmlElement* read = nullptr;
        for (TiXmlElement* child = FirstChildElement(own, "Param"); child; child = NextElement(child, "Param"))
            if (static_cast<short>(AttributeInt(child, "type", 0)) == static_cast<short>(*type)) read = child;
        if (read) {
            read->SetAttribute("value", *value);
        } else if (TiXmlElement* added = AppendElement(own, "Param")) {
            added->SetAttribute("type", *type);
            added->SetAttribute("value", *value);
            added->SetAttribute("max_value", param.max_value);
        }
    } else {
        // Without a user-layer element, one is created and filled with every cached parameter, in
        // the map's order rather than file order; e.g. loaded types 1 (value 5) and 2 (value 10)
        // with SetMultiDayLine(2, 20) write Params 1/5 and 2/20 under type 2.
        CString typeText;
        typeText.Format("%d", *type);
        TiXmlElement* created = m_config->AddNode("//MultiDayLine", "type", typeText);
        if (!created) return;
        POSITION at = m_multiDayParams.GetStartPosition();
        while (at) {
            int key;
            MultiDayLineParam stored;
            m_multiDayParams.GetNextAssoc(at, key, stored);
            TiXmlElement* child = AppendElement(created, "Param");
            child->SetAttribute("type", stored.type);
            child->SetAttribute("value", stored.value);
            child->SetAttribute("max_value", stored.max_value);
        }
    }
    MarkUserModified(m_config);
    m_config->Save("");
}
