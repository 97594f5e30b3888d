/*
 * Serves the docking-window settings from a layered configuration document. The quote and trade
 * window lists come from the system layer, or from the built-in layer when the system layer lacks
 * them. Group names are gathered from the user layer and then from a shipped layer. Each dock
 * group's windows are read on first use into heap records, which m_groups caches by name and owns.
 * Writes go to the user layer: SetGroupWindows rewrites a group's element whole and drops its
 * cache, while the per-window setters change the cached record and then the user layer's copy of
 * the window element. Load supplies the document, and the methods that check m_config leave it
 * untouched until then.
 */
#include "QvDockMngCfg.h"

#include "ConfigBase.h"
#include "ElementText.h"

namespace {

// Deletes each record and then the array itself. A null array is ignored, so a cache entry can be
// passed as it stands.
void FreeWindows(CArray<DockWndInfo*>* windows) {
    if (!windows) return;
    for (INT_PTR i = 0; i < windows->GetSize(); ++i) delete windows->GetAt(i);
    delete windows;
}

// Adds the name attribute of the start node and of each following DockGroup sibling. The start
// node is taken whatever its tag, and a null start adds nothing.
void AppendNames(TiXmlNode* first, CStringArray* out) {
    for (TiXmlElement* group = first ? first->ToElement() : nullptr; group; group = group->NextSiblingElement("DockGroup"))
        out->Add(AttributeText(group, "name"));
}

}  // namespace

// The document is closed with TRUE before the cached groups are freed. Any record pointer handed
// out by GetGroupWindows or the window getters dangles after this.
CQVDockMngCfg::~CQVDockMngCfg() {
    if (m_config) m_config->Close(TRUE);
    POSITION at = m_groups.GetStartPosition();
    while (at) {
        CString name;
        void* windows;
        m_groups.GetNextAssoc(at, name, windows);
        FreeWindows(static_cast<DockWindows*>(windows));
    }
}

void CQVDockMngCfg::Load(CConfigBase* config) {
    if (!config) return;
    m_config = config;
    // Selects the root node in each of the three layers in turn, so that SetGroupWindows can later
    // append a new group under the user layer's current node.
    const int layers[] = {CFG_LAYER_BUILTIN, CFG_LAYER_SYSTEM, CFG_LAYER_USER};
    for (int layer : layers) config->SetCurrentNode("root", "", "", layer);
    m_loaded = TRUE;
}

int CQVDockMngCfg::Catalogue(const char* path, CStringArray* names, CStringArray* panelNames) {
    // With either array missing nothing is read, but when names alone was given its current count
    // is still returned.
    if (!names || !panelNames) return names ? static_cast<int>(names->GetSize()) : 0;
    // The system layer's list replaces the built-in one whole: the two are never merged, and the
    // user layer is not read.
    TiXmlNode* list = m_config ? m_config->FindNode(path, CFG_LAYER_SYSTEM) : nullptr;
    if (!list && m_config) list = m_config->FindNode(path, CFG_LAYER_BUILTIN);
    for (TiXmlElement* window = FirstChildElement(list); window; window = NextElement(window)) {
        names->Add(AttributeText(window, "name"));
        panelNames->Add(AttributeText(window, "panelName"));
    }
    // The count includes any names that were already in the array before the call.
    return static_cast<int>(names->GetSize());
}

int CQVDockMngCfg::GetQuoteDockWnds(CStringArray* names, CStringArray* panelNames) {
    return Catalogue("//AllDock/Quote", names, panelNames);
}

int CQVDockMngCfg::GetTradeDockWnds(CStringArray* names, CStringArray* panelNames) {
    return Catalogue("//AllDock/Trade", names, panelNames);
}

int CQVDockMngCfg::GetDockGroupNames(CStringArray* out) {
    if (!out) return 0;
    if (m_config) {
        // User groups come first, then those of the system layer, or of the built-in layer when
        // the system layer has none. A name found in both the user layer and a shipped layer is
        // added twice.
        AppendNames(m_config->FindNode("//DockGroup", CFG_LAYER_USER), out);
        TiXmlNode* shipped = m_config->FindNode("//DockGroup", CFG_LAYER_SYSTEM);
        if (!shipped) shipped = m_config->FindNode("//DockGroup", CFG_LAYER_BUILTIN);
        AppendNames(shipped, out);
    }
    return static_cast<int>(out->GetSize());
}

CString CQVDockMngCfg::GetDefaultGroup() {
    return m_config ? m_config->GetString("//DefaultGroup", "name", "", "", "", CFG_LAYER_ALL) : CString();
}

BOOL CQVDockMngCfg::SetDefaultGroup(CString name) {
    return m_config ? m_config->SetString("//DefaultGroup", "name", name, "", "") : FALSE;
}

// An empty group name stands for the configured default group.
CString CQVDockMngCfg::GroupOrDefault(const CString& group) { return group.IsEmpty() ? GetDefaultGroup() : group; }

CQVDockMngCfg::DockWindows* CQVDockMngCfg::Windows(const CString& group) {
    void* cached = nullptr;
    // A cached group is returned as is, even after the document changes, until SetGroupWindows
    // drops it.
    if (m_groups.Lookup(group, cached)) return static_cast<DockWindows*>(cached);
    if (!m_config) return nullptr;
    // The group's name is a parameter of the lookup, never part of the expression.
    TiXmlNode* element = m_config->FindNode("//DockGroup", "name", group, CFG_LAYER_ALL);
    if (!element) return nullptr;
    // From here the cache owns these records, and callers only get pointers into it. A group with
    // no child elements still caches an empty array.
    DockWindows* windows = new DockWindows;
    for (TiXmlElement* child = FirstChildElement(element); child; child = NextElement(child)) {
        DockWndInfo* info = new DockWndInfo;
        CopyField(info->name, AttributeText(child, "name"));
        CopyField(info->panelName, AttributeText(child, "panelName"));
        info->id = AttributeInt(child, "id", 0);
        info->ActiveGroup = AttributeInt(child, "ActiveGroup", 0);
        CopyField(info->AccountKey, AttributeText(child, "AccountKey"));
        windows->Add(info);
    }
    m_groups.SetAt(group, windows);
    return windows;
}

int CQVDockMngCfg::GetGroupWindows(const CString& group, CArray<DockWndInfo*>* out) {
    if (!out) return 0;
    // Appends the cached pointers, not copies. They stay owned by this object and are freed when
    // SetGroupWindows rewrites the group or when the object is destroyed.
    if (DockWindows* windows = Windows(group)) out->Append(*windows);
    return static_cast<int>(out->GetSize());
}

BOOL CQVDockMngCfg::SetGroupWindows(const CString& group, const CArray<DockWndInfo*>* windows) {
    // Without a document nothing is written, yet TRUE is returned.
    if (!m_config) return TRUE;
    // Only the user layer is searched. A group held only by lower layers gets a new element,
    // created under the user layer's current node.
    TiXmlNode* element = m_config->FindNode("//DockGroup", "name", group, CFG_LAYER_USER);
    if (!element) {
        TiXmlElement* created = AppendElement(m_config->GetCurrentNode(CFG_LAYER_USER), "DockGroup");
        if (created) created->SetAttribute("name", group.GetString());
        element = created;
    }
    if (element) {
        // The old children are removed before the new ones are written, so the element ends up
        // with exactly the records passed in, in their order. A null array leaves the group empty.
        RemoveChildren(m_config, element);
        for (INT_PTR i = 0; windows && i < windows->GetSize(); ++i) {
            const DockWndInfo* info = windows->GetAt(i);
            if (!info) continue;
            TiXmlElement* window = AppendElement(element, "UserWnd");
            // Each text field is read up to its first NUL or 32 bytes, whichever comes first, so a
            // field filled to its end without a terminator is cut at 32.
            window->SetAttribute("name", CString(info->name, static_cast<int>(strnlen(info->name, 32))).GetString());
            window->SetAttribute("panelName",
                                 CString(info->panelName, static_cast<int>(strnlen(info->panelName, 32))).GetString());
            window->SetAttribute("id", info->id);
            window->SetAttribute("ActiveGroup", info->ActiveGroup);
            window->SetAttribute("AccountKey",
                                 CString(info->AccountKey, static_cast<int>(strnlen(info->AccountKey, 32))).GetString());
        }
        MarkUserModified(m_config);
    }
    // The cached records go (the caller may have handed some of them in: they were read above).
    void* cached = nullptr;
    // The next Windows call reads the group again from the layers, so record pointers from before
    // this call are not the new ones.
    if (m_groups.Lookup(group, cached)) {
        FreeWindows(static_cast<DockWindows*>(cached));
        m_groups.RemoveKey(group);
    }
    return TRUE;
}

DockWndInfo* CQVDockMngCfg::Window(const int* id, const CString& group) {
    // A null id finds nothing. Windows are scanned in cache order, and the first with a matching
    // id wins.
    DockWindows* windows = id ? Windows(group) : nullptr;
    for (INT_PTR i = 0; windows && i < windows->GetSize(); ++i)
        if (windows->GetAt(i)->id == *id) return windows->GetAt(i);
    return nullptr;
}

TiXmlElement* CQVDockMngCfg::UserWindowElement(const CString& group, int id) {
    // The whole group, so that its other windows are not hidden behind a partial copy.
    TiXmlNode* element = m_config->AddWholeNode("//DockGroup", "name", group);
    // Returns the first window element whose id attribute equals id. A missing id attribute reads
    // as 0, so an id of 0 can match it.
    for (TiXmlElement* child = FirstChildElement(element); child; child = NextElement(child))
        if (AttributeInt(child, "id", 0) == id) return child;
    return nullptr;
}

int CQVDockMngCfg::GetActiveGroup(const int* id, CString group) {
    DockWndInfo* window = Window(id, GroupOrDefault(group));
    return window ? window->ActiveGroup : 0;
}

BOOL CQVDockMngCfg::SetActiveGroup(const int* id, const int* value, CString group) {
    const CString name = GroupOrDefault(group);
    // A null value, or a window that cannot be found, returns TRUE without changing anything.
    DockWndInfo* window = value ? Window(id, name) : nullptr;
    if (!window) return TRUE;
    // The record changes before the element does. GetActiveGroup therefore sees the new value even
    // when no user element is found and nothing reaches the file.
    window->ActiveGroup = *value;
    if (TiXmlElement* element = UserWindowElement(name, *id)) {
        element->SetAttribute("ActiveGroup", *value);
        MarkUserModified(m_config);
    }
    return TRUE;
}

CString CQVDockMngCfg::GetAccountKey(const int* id, CString group) {
    DockWndInfo* window = Window(id, GroupOrDefault(group));
    return window ? CString(window->AccountKey) : CString();
}

BOOL CQVDockMngCfg::SetAccountKey(const int* id, CString key, CString group) {
    const CString name = GroupOrDefault(group);
    DockWndInfo* window = Window(id, name);
    // A null id is caught here as well, because Window returns NULL for it before id is
    // dereferenced.
    if (!window) return TRUE;
    CopyField(window->AccountKey, key);
    // As in SetActiveGroup, the record is updated first, and without a user-layer element the
    // change stays in memory only.
    if (TiXmlElement* element = UserWindowElement(name, *id)) {
        element->SetAttribute("AccountKey", key.GetString());
        MarkUserModified(m_config);
    }
    return TRUE;
}
