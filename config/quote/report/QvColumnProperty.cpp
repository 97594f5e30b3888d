/*
 * Serves column definitions and display column groups from two layered config documents, one
 * listing columns and one listing the groups shown in reports. Column records are cached by id,
 * and the first definition met wins. Column groups are cached as arrays of those shared records,
 * and display groups as flat arrays of id/width pairs. Lookups by name search the user, system and
 * built-in layers in that order. Edits go into the display document's user layer, mark it modified
 * and drop the cached pairs, so the next read rebuilds them. Load must come first.
 */
#include "QvColumnProperty.h"

#include <cstdlib>
#include <cstring>

#include "ConfigBase.h"
#include "ElementText.h"
#include "corvane/IQVInterfaceMng.h"
#include "corvane/IQvColor.h"
#include "corvane/IQvFont.h"

namespace {

const char kColumnList[] = "//ColumnProperty";
const char kDispList[] = "//DispColumn";
// User first, so a user copy of a group hides a shipped group with the same name.
const int kLookupLayers[] = {CFG_LAYER_USER, CFG_LAYER_SYSTEM, CFG_LAYER_BUILTIN};

// Values are taken as id/width pairs, e.g. {5, 80, 7, 60} adds two Items; an odd trailing value is
// ignored.
void AppendPairs(TiXmlElement* group, const CUIntArray* values) {
    for (INT_PTR i = 0; values && i + 1 < values->GetSize(); i += 2) {
        TiXmlElement* item = AppendElement(group, "Item");
        item->SetAttribute("ColumnID", static_cast<int>(values->GetAt(i)));
        item->SetAttribute("ColumnWidth", static_cast<int>(values->GetAt(i + 1)));
    }
}

// Order matters: {5, 80} and {80, 5} differ.
bool SameValues(const CUIntArray* a, const CUIntArray* b) {
    if (a->GetSize() != b->GetSize()) return false;
    for (INT_PTR i = 0; i < a->GetSize(); ++i)
        if (a->GetAt(i) != b->GetAt(i)) return false;
    return true;
}

// An exact, case-sensitive match on the whole name.
bool Listed(const CStringArray* names, const char* name) {
    for (INT_PTR i = 0; i < names->GetSize(); ++i)
        if (names->GetAt(i) == name) return true;
    return false;
}

}  // namespace

CQvColumnProperty::CQvColumnProperty(IQVInterfaceMng& manager)
    : m_manager(manager), m_columnConfig(nullptr), m_dispConfig(nullptr), m_loaded(FALSE), m_highlight() {}

// Column records are deleted once, through m_columns; the group arrays in m_groups hold the same
// pointers, so only the arrays themselves are deleted.
CQvColumnProperty::~CQvColumnProperty() {
    if (m_columnConfig) m_columnConfig->Close(TRUE);
    if (m_dispConfig) m_dispConfig->Close(TRUE);
    POSITION at = m_columns.GetStartPosition();
    while (at) {
        int id;
        TableColProperty* column;
        m_columns.GetNextAssoc(at, id, column);
        delete column;
    }
    at = m_groups.GetStartPosition();
    while (at) {
        CString name;
        void* group;
        m_groups.GetNextAssoc(at, name, group);
        delete static_cast<CArray<TableColProperty*>*>(group);
    }
    at = m_dispGroups.GetStartPosition();
    while (at) {
        CString name;
        void* values;
        m_dispGroups.GetNextAssoc(at, name, values);
        delete static_cast<CUIntArray*>(values);
    }
}

void CQvColumnProperty::Load(CConfigBase* columnConfig, CConfigBase* dispConfig) {
    // With either document null nothing is bound and m_loaded stays FALSE.
    if (!columnConfig || !dispConfig) return;
    m_columnConfig = columnConfig;
    m_dispConfig = dispConfig;
    const int layers[] = {CFG_LAYER_BUILTIN, CFG_LAYER_SYSTEM, CFG_LAYER_USER};
    for (int layer : layers) {
        columnConfig->SetCurrentNode(columnConfig->FindNode("ColumnProperty", layer), layer);
        dispConfig->SetCurrentNode(dispConfig->FindNode("DispColumn", layer), layer);
    }
    // The shipped columns only: a user file adds no column of its own.
    TiXmlNode* list = columnConfig->FindNode(kColumnList, CFG_LAYER_SYSTEM);
    // The built-in list is used only when the system layer has none.
    if (!list) list = columnConfig->FindNode(kColumnList, CFG_LAYER_BUILTIN);
    for (TiXmlElement* group = FirstChildElement(list); group; group = NextElement(group))
        for (TiXmlElement* item = FirstChildElement(group, "Item"); item; item = NextElement(item, "Item"))
            ColumnFromItem(item);
    m_loaded = TRUE;
}

BOOL CQvColumnProperty::Save() {
    // Both files are tried; either failing is reported.
    const BOOL columns = m_columnConfig ? m_columnConfig->Save("") : TRUE;
    const BOOL display = m_dispConfig ? m_dispConfig->Save("") : TRUE;
    return columns && display;
}

// A later Item with an id already known returns the existing record, and its own attributes are
// ignored; a missing id reads as 0.
TableColProperty* CQvColumnProperty::ColumnFromItem(TiXmlNode* item) {
    if (!item || !item->ToElement()) return nullptr;
    const int id = AttributeInt(item, "id", 0);
    TableColProperty* column = nullptr;
    if (m_columns.Lookup(id, column)) return column;  // the first definition wins
    column = new TableColProperty;
    CopyField(column->name, AttributeText(item, "name"));
    // CellMask is read as hexadecimal, so "1F" gives 31.
    column->cellMask = static_cast<int>(strtol(AttributeText(item, "CellMask"), nullptr, 16));
    column->id = id;
    column->width = AttributeInt(item, "width", 0);
    m_columns.SetAt(id, column);
    return column;
}

TableColProperty* CQvColumnProperty::GetColumn(int id) {
    TableColProperty* column = nullptr;
    if (m_columns.Lookup(id, column)) return column;
    if (!m_columnConfig) return nullptr;
    CString key;
    key.Format("%d", id);
    // A cache miss searches every layer for any Item with this id under any parent and registers
    // it; when none is found ColumnFromItem gets null and returns null.
    return ColumnFromItem(m_columnConfig->FindNode("//*/Item", "id", key, CFG_LAYER_ALL));
}

CString CQvColumnProperty::GetDefaultDispGroup() {
    if (!m_dispConfig) return CString();
    // Every layer is consulted, and an empty string comes back when no layer has the value.
    return m_dispConfig->GetString("//DefaultDispColGroup", "name", "", "", "", CFG_LAYER_ALL);
}

CString CQvColumnProperty::GetDefaultColumnGroup() {
    if (!m_columnConfig) return CString();
    return m_columnConfig->GetString(kColumnList, "DefaultGroup", "", "", "", CFG_LAYER_ALL);
}

// Searches only the given layer and returns the first child of the list whose name attribute
// matches.
TiXmlElement* CQvColumnProperty::FindGroupIn(CConfigBase* config, const char* listPath, const CString& name,
                                              int layer) {
    TiXmlNode* list = config->FindNode(listPath, layer);
    for (TiXmlElement* group = FirstChildElement(list); group; group = NextElement(group))
        if (name == AttributeText(group, "name")) return group;
    return nullptr;
}

TiXmlElement* CQvColumnProperty::FindGroup(CConfigBase* config, const char* listPath, const CString& name) {
    if (!config) return nullptr;
    for (int layer : kLookupLayers)
        if (TiXmlElement* group = FindGroupIn(config, listPath, name, layer)) return group;
    return nullptr;
}

// Shipped names come first, then user names not yet present: shipped {A, B} and user {B, C} give
// A, B, C. The return counts everything in out, including entries it held before.
int CQvColumnProperty::GroupNames(CConfigBase* config, const char* listPath, CStringArray* out, bool withUser) {
    if (!out) return -1;
    if (!config) return -1;
    TiXmlNode* list = config->FindNode(listPath, CFG_LAYER_SYSTEM);
    if (!list) list = config->FindNode(listPath, CFG_LAYER_BUILTIN);
    for (TiXmlElement* group = FirstChildElement(list); group; group = NextElement(group))
        out->Add(AttributeText(group, "name"));
    if (withUser) {
        TiXmlNode* own = config->FindNode(listPath, CFG_LAYER_USER);
        for (TiXmlElement* group = FirstChildElement(own); group; group = NextElement(group))
            if (!Listed(out, AttributeText(group, "name"))) out->Add(AttributeText(group, "name"));
    }
    return static_cast<int>(out->GetSize());
}

int CQvColumnProperty::GetColumnGroupNames(CStringArray* out) {
    return GroupNames(m_columnConfig, kColumnList, out, true);
}

// Built once per name and kept by this object; an unknown name returns null and caches nothing.
CArray<TableColProperty*>* CQvColumnProperty::GetColumnGroup(const CString& name) {
    void* cached = nullptr;
    if (m_groups.Lookup(name, cached)) return static_cast<CArray<TableColProperty*>*>(cached);
    TiXmlElement* group = FindGroup(m_columnConfig, kColumnList, name);
    if (!group) return nullptr;
    CArray<TableColProperty*>* columns = new CArray<TableColProperty*>;
    for (TiXmlElement* item = FirstChildElement(group, "Item"); item; item = NextElement(item, "Item"))
        if (TableColProperty* column = ColumnFromItem(item)) columns->Add(column);
    m_groups.SetAt(name, columns);
    return columns;
}

// Ids are keyed as WORD, so a later column with the same id replaces an earlier one in out.
BOOL CQvColumnProperty::GetColumnGroupMap(CMapWordToPtr* out, const CString& name) {
    CArray<TableColProperty*>* columns = GetColumnGroup(name);
    if (!columns || !out) return FALSE;
    for (INT_PTR i = 0; i < columns->GetSize(); ++i)
        out->SetAt(static_cast<WORD>(columns->GetAt(i)->id), columns->GetAt(i));
    return TRUE;
}

CString CQvColumnProperty::GetFinanceGroupName() { return CString("财务"); }

int CQvColumnProperty::GetDispGroupNames(CStringArray* out) { return GroupNames(m_dispConfig, kDispList, out, true); }

int CQvColumnProperty::GetShippedDispGroupNames(CStringArray* out) {
    return GroupNames(m_dispConfig, kDispList, out, false);
}

ReportHighlightStyle* CQvColumnProperty::GetHighlightStyle() {
    // A field holding 0 counts as unset and is filled on each call until it is nonzero.
    if (m_highlight.textColor == 0) {
        if (IQvColor* colors = m_manager.GetColorCfg()) m_highlight.textColor = colors->GetColor21();
    }
    // A zero background is replaced by the fixed value 0xFF000000.
    if (m_highlight.background == 0) m_highlight.background = 0xFF000000;
    if (!m_highlight.font) {
        if (IQvFont* fonts = m_manager.GetFontCfg()) m_highlight.font = fonts->GetFont2005();
    }
    return &m_highlight;
}

CString CQvColumnProperty::GetColumnName(int id) {
    TableColProperty* column = GetColumn(id);
    return column ? CString(column->name) : CString();
}

int CQvColumnProperty::GetColumnCellMask(int id) {
    TableColProperty* column = GetColumn(id);
    // -1 marks an unknown column, for both cell mask and width.
    return column ? column->cellMask : -1;
}

int CQvColumnProperty::GetColumnWidth(int id) {
    TableColProperty* column = GetColumn(id);
    return column ? column->width : -1;
}

void CQvColumnProperty::SetDefaultDispGroup(const CString& name) {
    CStringArray names;
    // Names not listed by GetDispGroupNames are ignored.
    if (GetDispGroupNames(&names) <= 0 || !Listed(&names, name)) return;
    m_dispConfig->SetString("//DefaultDispColGroup", "name", name, "", "");
}

int CQvColumnProperty::GetDispGroupColumns(const CString& name, CUIntArray** out) {
    void* cached = nullptr;
    CUIntArray* values = nullptr;
    if (m_dispGroups.Lookup(name, cached)) {
        values = static_cast<CUIntArray*>(cached);
    } else {
        TiXmlElement* group = FindGroup(m_dispConfig, kDispList, name);
        if (!group) return -1;
        values = new CUIntArray;
        // A missing attribute repeats the value read just before it.
        int last = 0;
        for (TiXmlElement* item = FirstChildElement(group, "Item"); item; item = NextElement(item, "Item")) {
            last = AttributeInt(item, "ColumnID", last);
            values->Add(static_cast<UINT>(last));
            last = AttributeInt(item, "ColumnWidth", last);
            values->Add(static_cast<UINT>(last));
        }
        m_dispGroups.SetAt(name, values);
    }
    // The array belongs to the cache and is freed by DropDispGroup; an unknown name returns -1 and
    // leaves out as it was.
    if (out) *out = values;
    return static_cast<int>(values->GetSize());
}

BOOL CQvColumnProperty::DropDispGroup(const CString& name) {
    void* cached = nullptr;
    // FALSE when nothing is cached under the name.
    if (!m_dispGroups.Lookup(name, cached)) return FALSE;
    delete static_cast<CUIntArray*>(cached);
    m_dispGroups.RemoveKey(name);
    return TRUE;
}

BOOL CQvColumnProperty::SetDispGroupColumns(const CString& name, CUIntArray* values) {
    if (!values || !m_dispConfig) return FALSE;
    CUIntArray* current = nullptr;
    const int count = GetDispGroupColumns(name, &current);
    // Values identical to the current ones leave the document untouched.
    if (count >= 0 && SameValues(current, values)) return count;
    TiXmlElement* group = FindGroup(m_dispConfig, kDispList, name);
    // A name found in no layer becomes a new group.
    if (!group) return AddDispGroup(name, values);

    // The user layer's own copy of this group, added beside the user's other groups when missing;
    // writing into whichever group comes first would rename and overwrite another one.
    TiXmlElement* own = FindGroupIn(m_dispConfig, kDispList, name, CFG_LAYER_USER);
    if (!own) {
        TiXmlElement* list = m_dispConfig->AddNode(kDispList, "", "");
        if (!list) return FALSE;
        // The user copy takes the same tag as the group found by the layered search.
        own = AppendElement(list, group->Value());
        own->SetAttribute("name", name.GetString());
    }
    // The old pairs are cleared before the new ones are written, so no stale pair remains.
    RemoveChildren(m_dispConfig, own);
    AppendPairs(own, values);
    MarkUserModified(m_dispConfig);
    // The lookup at the top cached the group, so this drop normally succeeds and the next read
    // rebuilds the pairs from the user copy.
    return DropDispGroup(name);
}

BOOL CQvColumnProperty::AddDispGroup(const CString& name, CUIntArray* values) {
    // A name present in any layer is refused.
    if (!m_dispConfig || FindGroup(m_dispConfig, kDispList, name)) return FALSE;
    TiXmlElement* list = m_dispConfig->AddNode(kDispList, "", "");
    if (!list) return FALSE;
    TiXmlElement* group = AppendElement(list, "ColumnGroup");
    group->SetAttribute("name", name.GetString());
    AppendPairs(group, values);
    MarkUserModified(m_dispConfig);
    return TRUE;
}

BOOL CQvColumnProperty::DeleteDispGroup(const CString& name) {
    TiXmlElement* group = FindGroup(m_dispConfig, kDispList, name);
    if (!group) return FALSE;
    // The group found first is removed; when that is a user copy, a shipped group of the same name
    // is what later lookups find.
    m_dispConfig->RemoveNode(group);
    DropDispGroup(name);
    MarkUserModified(m_dispConfig);
    return TRUE;
}
