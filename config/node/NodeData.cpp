/*
 * Implements the trade-side wrappers: CNodeData reads and writes attributes of one element,
 * CNodeTreeData selects item children of its element, and CNodeDataList loads a whole document and
 * selects items under its container path. Every selection goes through the CNodeDocument the list
 * owns, with key texts passed as evaluator values. Each element found is wrapped anew by NewItem,
 * so every Get or Find returns a fresh object the caller releases. Wrappers keep raw pointers into
 * that document, so they must be released before the list that made them is.
 */
#include "NodeData.h"

#include <cstdlib>

#include "HostBinding.h"
#include "ILangInterface.h"

namespace {

// Changed only through Born and Died, which the CNodeData constructor and destructor call; Made
// only grows, while Alive falls back as wrappers are released.
long g_alive = 0;
long g_made = 0;

}  // namespace

long WrapperCensus::Alive() { return g_alive; }
long WrapperCensus::Made() { return g_made; }
void WrapperCensus::Born() {
    ++g_alive;
    ++g_made;
}
void WrapperCensus::Died() { --g_alive; }

// ---------------------------------------------------------------- CNodeData

CNodeData::CNodeData(TiXmlNode* element, CNodeDocument* document)
    : m_element(element), m_parent(element ? element->Parent() : nullptr), m_document(document) {
    WrapperCensus::Born();
}

CNodeData::~CNodeData() { WrapperCensus::Died(); }

CString CNodeData::GetKeyName() { return "Name"; }

void CNodeData::Release() { delete this; }

CString& CNodeData::GetAttribute(CString& out, const CString& name) { return ReadAttribute(out, name); }

CString& CNodeData::ReadAttribute(CString& out, const CString& name) const {
    out = "";
    // Only a plain attribute name is put into the "@name" expression. Any other name, or a wrapper
    // without a document, reads as "" and no caller text is evaluated.
    if (!m_document || !xpath::IsName(name.GetString())) return out;
    return m_document->EvalString(out, m_element, "@" + std::string(name.GetString()));
}

CString& CNodeData::GetName(CString& out) { return GetAttribute(out, "Name"); }
CString& CNodeData::GetValue(CString& out) { return GetAttribute(out, "Value"); }
CString& CNodeData::GetValueEx(CString& out) { return GetAttribute(out, "ValueEx"); }

void CNodeData::SetAttribute(const CString& name, const CString& value) {
    TiXmlElement* element = m_element ? m_element->ToElement() : nullptr;
    // Writes only to element nodes; a missing or non-element node, or an empty name, makes the
    // call do nothing.
    if (element && !name.IsEmpty()) element->SetAttribute(name.GetString(), value.GetString());
}

CString CNodeData::Text(const char* name) {
    CString out;
    return GetAttribute(out, name);
}

// A missing or non-numeric attribute reads as "" and so gives 0 here (0.0 for Double).
int CNodeData::Int(const char* name) { return atoi(Text(name).GetString()); }

double CNodeData::Double(const char* name) { return atof(Text(name).GetString()); }

// ---------------------------------------------------------------- CNodeTreeData

CNodeTreeData::CNodeTreeData(TiXmlNode* element, CNodeDocument* document) : CNodeData(element, document) {}

CString CNodeTreeData::GetItemTag() { return "Item"; }

INodeData* CNodeTreeData::GetItemNode(const std::string& path, const xpath::Values& values, int index) {
    // An empty path is what KeyPath returns when the key name is not a plain name, so FindItem
    // then yields NULL.
    if (!m_element || !m_document || path.empty()) return nullptr;
    TiXmlNode* found = m_document->SelectChild(index, m_element, path, values);
    return found ? NewItem(found) : nullptr;
}

INodeData* CNodeTreeData::NewItem(TiXmlNode* element) { return new CNodeData(element, m_document); }

std::string CNodeTreeData::KeyPath() {
    std::string step = xpath::KeyStep(GetKeyName().GetString());
    // With the default tag and key this is the step the header describes, e.g. Item[@Name=$1],
    // which compares Name with the first value.
    return step.empty() ? std::string() : GetItemTag().GetString() + step;
}

// Counted from the first Item child through every later sibling element, whatever its tag.
int CNodeTreeData::GetCount() { return m_element ? CountFromFirst(m_element, GetItemTag().GetString()) : 0; }

// Index 0 makes SelectChild ask for "Item[1]", the first Item child.
INodeData* CNodeTreeData::GetItem(int index) { return GetItemNode(GetItemTag().GetString(), xpath::Values(), index); }

// Index -1 takes the first match, so when keys repeat, the earliest item wins.
INodeData* CNodeTreeData::FindItem(const CString& key) { return GetItemNode(KeyPath(), {key.GetString()}, -1); }

// ---------------------------------------------------------------- CNodeDataList

CNodeDataList::CNodeDataList() : m_root(nullptr), m_document(new CNodeDocument) {}

CNodeDataList::~CNodeDataList() { delete m_document; }

CString CNodeDataList::GetFilePath() { return CString(); }
UINT CNodeDataList::GetResourceId() { return 0; }
CString CNodeDataList::GetRootPath() { return "//root"; }
CString CNodeDataList::GetItemTag() { return "Item"; }
CString CNodeDataList::GetKeyName() { return "Name"; }

BOOL CNodeDataList::Load() {
    BOOL loaded = FALSE;
    // A nonzero resource id wins over the file. The built-in XML comes from the host text object,
    // and its buffer is handed back after parsing; no text object or no buffer leaves loaded
    // FALSE.
    if (UINT id = GetResourceId()) {
        ILangInterface* text = static_cast<ILangInterface*>(HostGetObject("Marvent.Marvent", ""));
        char* buffer = text ? text->GetXml(id) : nullptr;
        if (buffer) {
            loaded = m_document->LoadXml(buffer);
            text->FreeBuffer(buffer, true);
        }
    } else {
        loaded = m_document->LoadOrStart(GetFilePath());
    }
    // After a failed load m_root is NULL, so GetCount returns 0 and every Get, Find and GetNode
    // returns NULL.
    m_root = loaded ? m_document->Root() : nullptr;
    return loaded;
}

void CNodeDataList::Release() { delete this; }

int CNodeDataList::GetCount() { return m_root ? CountFromFirst(m_root, GetItemTag().GetString()) : 0; }

TiXmlNode* CNodeDataList::SelectUnderContainer(const std::string& path, const xpath::Values& values, int index) {
    if (!m_root || path.empty()) return nullptr;
    // The container path is evaluated from the root element, which becomes the context itself when
    // that path selects nothing; path is then selected under it.
    return m_document->SelectNode(GetRootPath().GetString(), path, index, values);
}

INodeData* CNodeDataList::NewItem(TiXmlNode* element) { return new CNodeData(element, m_document); }

INodeData* CNodeDataList::GetItemNode(const std::string& path, const xpath::Values& values, int index) {
    TiXmlNode* found = SelectUnderContainer(path, values, index);
    return found ? NewItem(found) : nullptr;
}

INodeData* CNodeDataList::GetItem(int index) { return GetItemNode(GetItemTag().GetString(), xpath::Values(), index); }

INodeData* CNodeDataList::FindItem(const CString& key) {
    std::string step = xpath::KeyStep(GetKeyName().GetString());
    if (step.empty()) return nullptr;
    // An invalid key name returns NULL here before any selection is made.
    return GetItemNode(GetItemTag().GetString() + step, {key.GetString()}, -1);
}

INodeTreeData* CNodeDataList::GetNode(const CString& path) {
    TiXmlNode* found = SelectUnderContainer(path.GetString(), xpath::Values(), -1);
    // Any element the path finds is wrapped as a tree, so its own Item children can be listed.
    return found ? new CNodeTreeData(found, m_document) : nullptr;
}
