/*
 * Reads and edits the strategy-module registry kept under //StrategyDLL in a layered configuration
 * document set with Bind. Reads search all layers. Every change first goes through UserRegistry
 * and PrepareInfo, which give the user layer its own registry element and, before the first module
 * change, a copy of the system layer's module list. The change is then made on that copy and the
 * user layer is saved at once. Modules are Item elements under Info with id, remark, filename and
 * guid attributes.
 */
#include "StrategyDLLInfo.h"

#include <cstdlib>

#include "ConfigBase.h"
#include "NodeDocument.h"

namespace {

// Appends one Item to the Info element; the id is stored as decimal text, which readers parse back
// with atoi.
void WriteModule(TiXmlElement* info, int id, const CString& remark, const CString& fileName, const CString& guid) {
    TiXmlElement* item = new TiXmlElement("Item");
    item->SetAttribute("id", id);
    item->SetAttribute("remark", remark.GetString());
    item->SetAttribute("filename", fileName.GetString());
    item->SetAttribute("guid", guid.GetString());
    info->LinkEndChild(item);
}

}  // namespace

CStrategyDLLInfo::~CStrategyDLLInfo() {
    if (m_document) m_document->Close(FALSE);
}

void CStrategyDLLInfo::Bind(CConfigBase* document) {
    m_document = document;
    m_bound = document != nullptr;
}

// Flags the user layer as modified, saves it and returns Save's result; m_document must be
// non-null, which every caller checks first.
BOOL CStrategyDLLInfo::SaveUserLayer() {
    m_document->userDoc.modified = TRUE;
    return m_document->Save(CString());
}

// Leaves out empty when unbound; otherwise takes the value attribute of the Path child of the
// //StrategyDLL the layered lookup returns.
void CStrategyDLLInfo::GetPath(CString& out) {
    out = "";
    if (!m_document) return;
    TiXmlNode* registry = m_document->FindNode("//StrategyDLL", CFG_LAYER_ALL);
    out = AttributeText(ChildElementNamed(registry, "Path"), "value");
}

// Returns the user layer's //StrategyDLL element, appending an empty one under the user root when
// it has none; NULL when unbound or without a user layer.
TiXmlElement* CStrategyDLLInfo::UserRegistry() {
    TiXmlNode* userRoot = m_document ? m_document->GetCurrentNode(CFG_LAYER_USER) : nullptr;
    if (!userRoot) return nullptr;
    if (TiXmlNode* found = m_document->FindNode("//StrategyDLL", CFG_LAYER_USER)) return found->ToElement();
    return userRoot->LinkEndChild(new TiXmlElement("StrategyDLL"))->ToElement();
}

int CStrategyDLLInfo::SetPath(const CString& path) {
    TiXmlElement* registry = UserRegistry();
    if (!registry) return 0;
    // The Path element is searched for anywhere in the user layer and is only created under the
    // registry when none exists.
    TiXmlNode* found = m_document->FindNode("//Path", CFG_LAYER_USER);
    TiXmlElement* element = found ? found->ToElement() : nullptr;
    if (!element) element = registry->LinkEndChild(new TiXmlElement("Path"))->ToElement();
    element->SetAttribute("value", path.GetString());
    // Returns 0 on every path; the save result is not passed on.
    SaveUserLayer();
    return 0;
}

// Appends one newly allocated record per Item to out and returns out's total size, so entries
// already in out are counted. An id that is not a number becomes 0.
int CStrategyDLLInfo::GetDLLList(CStrategyDLLInfoArray* out) {
    if (!out) return 0;
    if (!m_document) return 0;
    TiXmlNode* registry = m_document->FindNode("//StrategyDLL", CFG_LAYER_ALL);
    TiXmlElement* info = ChildElementNamed(registry, "Info");
    for (TiXmlElement* item = info ? info->FirstChildElement("Item") : nullptr; item;
         item = item->NextSiblingElement("Item")) {
        StrategyDLLInfo* record = new StrategyDLLInfo;
        record->id = atoi(AttributeText(item, "id").GetString());
        record->remark = AttributeText(item, "remark");
        record->fileName = AttributeText(item, "filename");
        record->guid = AttributeText(item, "guid");
        out->Add(record);
    }
    return static_cast<int>(out->GetSize());
}

// An existing user Info is returned as it is, so the system list is copied only once and later
// system-layer changes do not reach it.
TiXmlElement* CStrategyDLLInfo::PrepareInfo() {
    TiXmlElement* registry = UserRegistry();
    if (!registry) return nullptr;
    TiXmlElement* info = ChildElementNamed(registry, "Info");
    if (info) return info;
    info = registry->LinkEndChild(new TiXmlElement("Info"))->ToElement();
    TiXmlNode* system = m_document->FindNode("//StrategyDLL", CFG_LAYER_SYSTEM);
    TiXmlElement* systemInfo = ChildElementNamed(system, "Info");
    for (TiXmlElement* item = systemInfo ? systemInfo->FirstChildElement("Item") : nullptr; item;
         item = item->NextSiblingElement("Item"))
        WriteModule(info, atoi(AttributeText(item, "id").GetString()), AttributeText(item, "remark"),
                    AttributeText(item, "filename"), AttributeText(item, "guid"));
    return info;
}

// op 0 appends info as a new Item, op 1 rewrites remark, filename and guid of every Item whose id
// equals info->id, and op 2 removes the first Item with info->guid. Any other op, or a NULL info,
// changes nothing, but the user list is still prepared and saved.
BOOL CStrategyDLLInfo::UpdateDLL(const StrategyDLLInfo* info, int op) {
    if (!m_document || !m_document->GetCurrentNode(CFG_LAYER_USER)) return FALSE;
    TiXmlElement* list = PrepareInfo();
    if (!list) return FALSE;
    if (info && op == 0) {
        WriteModule(list, info->id, info->remark, info->fileName, info->guid);
    } else if (info && op == 1) {
        for (TiXmlElement* item = list->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
            if (atoi(AttributeText(item, "id").GetString()) != info->id) continue;
            item->SetAttribute("remark", info->remark.GetString());
            item->SetAttribute("filename", info->fileName.GetString());
            item->SetAttribute("guid", info->guid.GetString());
        }
    } else if (info && op == 2) {
        for (TiXmlElement* item = list->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item"))
            if (AttributeText(item, "guid") == info->guid) {
                m_document->RemoveNode(item);
                break;
            }
    }
    // A list the file did not get is no change the next start sees.
    return SaveUserLayer();
}

// Renumbers every Item carrying oldId, not just the first; two items with id 3 both become newId.
BOOL CStrategyDLLInfo::ChangeDLLID(int oldId, int newId) {
    if (!m_document || !m_document->GetCurrentNode(CFG_LAYER_USER)) return FALSE;
    TiXmlElement* list = PrepareInfo();
    if (!list) return FALSE;
    for (TiXmlElement* item = list->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item"))
        if (atoi(AttributeText(item, "id").GetString()) == oldId) item->SetAttribute("id", newId);
    return SaveUserLayer();
}
