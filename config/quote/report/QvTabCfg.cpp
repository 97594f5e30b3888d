/*
 * Builds the report's tab trees. Each tab node of the bound document becomes one array of items,
 * which is filled from the block manager or from the node's own children, or dropped when the
 * quote system switches its market off. GetTabs reads the system layer, or the built-in layer when
 * the system layer has no Node, and rebuilds the tree on every call. GetUserTabs reads the user
 * layer once and keeps the result. The object owns every array and item in both trees; callers get
 * copies of the pointers, not of the items.
 */
#include "QvTabCfg.h"

#include <cstdlib>
#include <cstring>

#include "ConfigBase.h"
#include "ElementText.h"
#include "corvane/IBlockManager.h"
#include "corvane/IQVInterfaceMng.h"
#include "corvane/IQvSystemSettings.h"
#include "shell/common/TextFunctions.h"

namespace {

const int kBlockPageType = 0x90;
const int kBlockPageTagType = 0x8200;

// Frees each item, then each item array, then the tree, and nulls the reference so a later call on
// the same pointer does nothing.
void FreeTree(TabTree*& tree) {
    if (!tree) return;
    for (INT_PTR i = 0; i < tree->GetSize(); ++i) {
        TabItemArray* items = tree->GetAt(i);
        for (INT_PTR k = 0; k < items->GetSize(); ++k) delete items->GetAt(k);
        delete items;
    }
    delete tree;
    tree = nullptr;
}

// Every byte starts at zero, so unset text fields are empty and counts and market slots are 0.
TabItem* NewItem() {
    TabItem* item = new TabItem;
    memset(item, 0, sizeof *item);
    return item;
}

// One item per name; the name serves as both label and block name, and every such item gets the
// same fixed page and tag types.
void AddBlockItems(const CStringArray& blocks, TabItemArray* items) {
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        TabItem* item = NewItem();
        CopyField(item->name, blocks[i]);
        CopyField(item->blockName, blocks[i]);
        item->pageType = kBlockPageType;
        item->pageTagType = kBlockPageTagType;
        items->Add(item);
    }
}

// Parses the attribute as hexadecimal: "90" and "0x90" both give 144, and text with no hex digits
// gives 0.
int HexAttribute(const TiXmlNode* node, const char* name) {
    return static_cast<int>(strtol(AttributeText(node, name), nullptr, 16));
}

}  // namespace

CQvTabCfg::CQvTabCfg(IQVInterfaceMng& manager)
    : m_manager(manager),
      m_config(nullptr),
      m_tabs(nullptr),
      m_tabDefaults(nullptr),
      m_userTabs(nullptr),
      m_userTabDefaults(nullptr) {}

CQvTabCfg::~CQvTabCfg() {
    if (m_config) m_config->Close(TRUE);
    FreeTree(m_tabs);
    FreeTree(m_userTabs);
    delete m_tabDefaults;
    delete m_userTabDefaults;
}

BOOL CQvTabCfg::Save() {
    return m_config ? m_config->Save("") : TRUE;
}

int CQvTabCfg::FillFromNode(TiXmlElement* node, TabItemArray* items) {
    const CString name = AttributeText(node, "name");
    IBlockManager* blocks = m_manager.GetBlockManager();
    // For this name, each group that has blocks gets a heading item whose subItemCount tells how
    // many block items follow it. Example: a group with 3 blocks adds a heading with subItemCount
    // 3, then 3 block items.
    if (name == "系统板块") {
        CStringArray groups;
        if (blocks) blocks->GetGroupNames(&groups);
        for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
            CStringArray names;
            // Groups with no blocks get no heading and no items.
            if (blocks->GetBlockNames(groups[g], &names) < 1) continue;
            TabItem* heading = NewItem();
            CopyField(heading->name, groups[g]);
            heading->subItemCount = static_cast<int>(names.GetSize());
            items->Add(heading);
            AddBlockItems(names, items);
        }
        return static_cast<int>(items->GetSize());
    }
    // For this name, the blocks of every user group and then the user's own blocks are appended
    // flat, with no headings.
    if (name == "自选板块") {
        CStringArray groups;
        if (blocks) blocks->GetUserGroupNames(&groups);
        for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
            CStringArray names;
            blocks->GetBlockNames(groups[g], &names);
            AddBlockItems(names, items);
        }
        CStringArray own;
        if (blocks) blocks->GetSelfBlockNames(&own);
        AddBlockItems(own, items);
        return static_cast<int>(items->GetSize());
    }
    IQvQuoteSys* system = m_manager.GetQuoteSysCfg();
    // These market nodes are dropped only when a quote system exists and reports exactly 0; with
    // no quote system, or any other value, the node is kept.
    if (name == "期货" && system && system->GetSupportFutures() == 0) return -1;
    if (name == "港股" && system && system->GetSupportHK() == 0) return -1;
    for (TiXmlElement* child = FirstChildElement(node); child; child = NextElement(child)) {
        TabItem* item = NewItem();
        item->id = AttributeInt(child, "id", 0);
        CopyField(item->name, AttributeText(child, "name"));
        CopyField(item->blockName, AttributeText(child, "BlockName"));
        item->pageType = HexAttribute(child, "PageType");
        item->pageTagType = HexAttribute(child, "PageTagType");
        CStringArray markets;
        SplitString(AttributeText(child, "MarketType"), ",", &markets);
        // Reads at most 12 comma-separated hex market codes; further codes are ignored and unused
        // slots stay 0. Example: "1100,1200" puts 0x1100 in slot 0 and 0x1200 in slot 1.
        for (INT_PTR m = 0; m < markets.GetSize() && m < 12; ++m)
            item->marketTypes[m] = static_cast<WORD>(strtol(markets[m], nullptr, 16));
        CopyField(item->colGroup, AttributeText(child, "ColGroup"));
        items->Add(item);
    }
    return static_cast<int>(items->GetSize());
}

void CQvTabCfg::BuildTree(TiXmlNode* first, bool anyName, TabTree* tree, CUIntArray* defaults) {
    TiXmlElement* node = first ? first->ToElement() : nullptr;
    while (node) {
        TabItemArray* items = new TabItemArray;
        // A dropped node adds neither an array nor a default, so defaults[i] always belongs to
        // tree[i].
        if (FillFromNode(node, items) == -1) {
            for (INT_PTR k = 0; k < items->GetSize(); ++k) delete items->GetAt(k);
            delete items;
        } else {
            // A missing defualtItem attribute reads as 0.
            defaults->Add(static_cast<UINT>(AttributeInt(node, "defualtItem", 0)));
            tree->Add(items);
        }
        // The system tree follows only sibling elements named Node, while the user tree takes
        // every sibling element.
        node = anyName ? node->NextSiblingElement() : node->NextSiblingElement("Node");
    }
}

int CQvTabCfg::GetTabs(TabTree* out, CUIntArray* defaults) {
    // Frees the previous tree first, so pointers handed out by an earlier GetTabs call no longer
    // point to live items after this call.
    FreeTree(m_tabs);
    delete m_tabDefaults;
    m_tabs = new TabTree;
    m_tabDefaults = new CUIntArray;
    if (m_config) {
        TiXmlNode* first = m_config->FindNode("//Node", CFG_LAYER_SYSTEM);
        // The system layer replaces the built-in layer entirely; the two are never merged.
        if (!first) first = m_config->FindNode("//Node", CFG_LAYER_BUILTIN);
        BuildTree(first, false, m_tabs, m_tabDefaults);
    }
    // With no out, the tree is still rebuilt, but 0 is returned.
    if (!out) return 0;
    out->Copy(*m_tabs);
    // Copy replaces the contents of out, whereas defaults is appended to and not cleared.
    if (defaults) defaults->Append(*m_tabDefaults);
    return static_cast<int>(out->GetSize());
}

int CQvTabCfg::GetUserTabs(TabTree* out, CUIntArray* defaults) {
    // Built on the first call only, so later changes to the user layer are not seen by this
    // object.
    if (!m_userTabs) {
        m_userTabs = new TabTree;
        m_userTabDefaults = new CUIntArray;
        if (m_config) BuildTree(m_config->FindNode("//Node", CFG_LAYER_USER), true, m_userTabs, m_userTabDefaults);
    }
    if (!out) return 0;
    out->Copy(*m_userTabs);
    if (defaults) defaults->Append(*m_userTabDefaults);
    return static_cast<int>(out->GetSize());
}
