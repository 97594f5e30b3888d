/*
 * Backs several K-line user-data objects, each with its own CConfigBase: cost-data day lists,
 * drawing-tool graphs, memo words and memo items, and the pane layout of two chart windows. Reads
 * search with CFG_LAYER_ALL, while writes go through UserRoot and UserElement into the user layer
 * and end in Commit, which marks that layer changed and saves it. The pane layout keeps a cursor,
 * m_cursor, shared by GetPaneItems and GetPaneRatio, so after a restart those two are called in
 * turn to walk name lists and their ratios.
 */
#include "QvKLineUserData.h"

#include <cstdlib>
#include <cstring>

#include "ConfigBase.h"
#include "ElementText.h"

namespace {

// Attribute order of a memo item: AddMemoItem reads values in this order, and GetMemoItem returns
// all but the first, the id.
const char* const kMemoFields[] = {"id", "expression_num", "time", "code_type", "code",
                                   "price", "profit", "memo_value", "main_memo"};
// Must equal the length of kMemoFields; both memo loops index the array up to it.
const int kMemoFieldCount = 9;
// Name of the item that ends a window's pane list and holds its ratio.
const char kPaneEnd[] = "POSCTROL";

void AppendDays(TiXmlElement* list, const CArray<int>* days) {
    for (INT_PTR i = 0; days && i < days->GetSize(); ++i) AppendElement(list, "Day")->SetAttribute("value", days->GetAt(i));
}

void ReadDays(TiXmlNode* list, CArray<int>* out) {
    // Days with an empty or missing value are skipped; out is appended to, not cleared.
    for (TiXmlElement* day = FirstChildElement(list, "Day"); day && out; day = NextElement(day, "Day"))
        if (*AttributeText(day, "value")) out->Add(atoi(AttributeText(day, "value")));
}

}  // namespace

CKLineDocumentUser::~CKLineDocumentUser() {
    if (m_config) m_config->Close(FALSE);
}

TiXmlElement* CKLineDocumentUser::UserElement(const char* path, TiXmlNode* parent, const char* tag) {
    // The path is matched anywhere in the user layer, not only under parent; a new element is made
    // only when none is found there. Needs a bound m_config.
    TiXmlNode* own = m_config->FindNode(path, CFG_LAYER_USER);
    if (own && own->ToElement()) return own->ToElement();
    return AppendElement(parent, tag);
}

void CKLineDocumentUser::Commit() {
    MarkUserModified(m_config);
    m_config->Save("");
}

// ---------------------------------------------------------------- cost data

int CQVCostDataCtrl::GetCostData(CArray<int>* huoYanShanDays, CArray<int>* huoYueDuDays, CStringArray* setData) {
    // Outputs are appended to; a NULL output skips only its own list.
    TiXmlNode* cost = m_config ? m_config->FindNode("//CostData", CFG_LAYER_ALL) : nullptr;
    if (cost) {
        ReadDays(cost->FirstChildElement("HuoYanShanData"), huoYanShanDays);
        ReadDays(cost->FirstChildElement("HuoYueDuData"), huoYueDuDays);
        TiXmlElement* set = cost->FirstChildElement("SetData");
        for (TiXmlElement* param = FirstChildElement(set, "Param"); param && setData; param = NextElement(param, "Param"))
            if (*AttributeText(param, "value")) setData->Add(AttributeText(param, "value"));
    }
    // The count is setData's total size, 0 for a NULL setData even when day lists were read.
    return setData ? static_cast<int>(setData->GetSize()) : 0;
}

int CQVCostDataCtrl::SetCostData(const CArray<int>* huoYanShanDays, const CArray<int>* huoYueDuDays,
                                 const CStringArray* setData) {
    TiXmlElement* root = UserRoot(m_config);
    if (!root) return 0;
    TiXmlElement* cost = UserElement("//CostData", root, "CostData");
    struct DayList {
        const char* path;
        const char* tag;
        const CArray<int>* days;
    } const lists[] = {{"//HuoYanShanData", "HuoYanShanData", huoYanShanDays},
                       {"//HuoYueDuData", "HuoYueDuData", huoYueDuDays}};
    for (const DayList& list : lists) {
        // A NULL list keeps what the user layer holds; an empty list clears it.
        if (!list.days) continue;
        TiXmlElement* element = UserElement(list.path, cost, list.tag);
        RemoveChildren(m_config, element);
        AppendDays(element, list.days);
    }
    // Exactly the given parameters: none left over from a longer list, none dropped.
    int written = 0;
    // A NULL setData leaves SetData untouched and makes the result 0.
    if (setData) {
        TiXmlElement* set = UserElement("//SetData", cost, "SetData");
        RemoveChildren(m_config, set);
        for (INT_PTR i = 0; i < setData->GetSize(); ++i, ++written)
            AppendElement(set, "Param")->SetAttribute("value", setData->GetAt(i).GetString());
    }
    // Commits even when every input is NULL.
    Commit();
    return written;
}

// ---------------------------------------------------------------- drawing-tool graphs

int CIQVKLineDrawToolGraphCtrl::GetGraphs(CStringArray* names, CStringArray* selfNames, CStringArray* ids) {
    // Any NULL output means nothing is read; names' current size, or 0, comes back.
    if (!names || !selfNames || !ids) return names ? static_cast<int>(names->GetSize()) : 0;
    TiXmlNode* data = m_config ? m_config->FindNode("//GraphData", CFG_LAYER_ALL) : nullptr;
    for (TiXmlElement* graph = FirstChildElement(data, "Graph"); graph; graph = NextElement(graph, "Graph")) {
        // Graphs without a name are skipped in all three arrays, which keeps them parallel.
        if (!*AttributeText(graph, "graph_name")) continue;
        names->Add(AttributeText(graph, "graph_name"));
        selfNames->Add(AttributeText(graph, "graph_name_self"));
        ids->Add(AttributeText(graph, "graph_id"));
    }
    return static_cast<int>(names->GetSize());
}

int CIQVKLineDrawToolGraphCtrl::GetGraphParams(CString graphId, CStringArray* names, CStringArray* values) {
    if (!names || !values || !m_config) return 0;
    // The id is a parameter of the lookup, never part of the expression.
    TiXmlNode* graph = m_config->FindNode("//Graph", "graph_id", graphId, CFG_LAYER_ALL);
    int added = 0;
    for (TiXmlElement* param = FirstChildElement(graph, "Param"); param; param = NextElement(param, "Param")) {
        if (!*AttributeText(param, "name")) continue;
        names->Add(AttributeText(param, "name"));
        values->Add(AttributeText(param, "value"));
        ++added;
    }
    // Unlike the other readers, counts only the pairs this call added; an unknown id gives 0.
    return added;
}

BOOL CIQVKLineDrawToolGraphCtrl::AddGraph(CString name, CString selfName, CString id, const CStringArray* paramNames,
                                          const CStringArray* paramValues) {
    TiXmlElement* root = UserRoot(m_config);
    if (!root) return FALSE;
    TiXmlElement* data = UserElement("//GraphData", root, "GraphData");
    // An existing graph with the same id is not looked for, so an id can be added twice.
    TiXmlElement* graph = AppendElement(data, "Graph");
    graph->SetAttribute("graph_name", name.GetString());
    graph->SetAttribute("graph_name_self", selfName.GetString());
    graph->SetAttribute("graph_id", id.GetString());
    // Pairs stop at the shorter array: three names and two values make two params.
    for (INT_PTR i = 0; paramNames && paramValues && i < paramNames->GetSize() && i < paramValues->GetSize(); ++i) {
        TiXmlElement* param = AppendElement(graph, "Param");
        param->SetAttribute("name", paramNames->GetAt(i).GetString());
        param->SetAttribute("value", paramValues->GetAt(i).GetString());
    }
    Commit();
    return TRUE;
}

int CIQVKLineDrawToolGraphCtrl::ClearGraphs() {
    if (!m_config) return 0;
    // Only the user layer's GraphData is emptied; with none there, the call still commits.
    RemoveChildren(m_config, m_config->FindNode("//GraphData", CFG_LAYER_USER));
    Commit();
    return 0;
}

// ---------------------------------------------------------------- memos

int CQVMemoData::GetComments(CStringArray* out) {
    if (!out) return 0;
    TiXmlNode* list = m_config ? m_config->FindNode("//CommentList", CFG_LAYER_ALL) : nullptr;
    for (TiXmlElement* comment = FirstChildElement(list, "Comment"); comment; comment = NextElement(comment, "Comment"))
        if (*AttributeText(comment, "name")) out->Add(AttributeText(comment, "name"));
    return static_cast<int>(out->GetSize());
}

BOOL CQVMemoData::SetComment(CString name, BOOL add) {
    TiXmlElement* root = UserRoot(m_config);
    if (!root) return FALSE;
    TiXmlElement* memoData = UserElement("//MemoData", root, "MemoData");
    TiXmlNode* list = m_config->FindNode("//CommentList", CFG_LAYER_USER);
    if (!list) {
        // The user layer starts from the words the user saw.
        CStringArray words;
        GetComments(&words);
        list = AppendElement(memoData, "CommentList");
        for (INT_PTR i = 0; i < words.GetSize(); ++i)
            AppendElement(list, "Comment")->SetAttribute("name", words[i].GetString());
    }
    if (add) {
        // Added even when the word is already listed, so duplicates can arise.
        AppendElement(list, "Comment")->SetAttribute("name", name.GetString());
    } else if (TiXmlNode* word = m_config->FindNode("//Comment", "name", name, CFG_LAYER_USER)) {
        m_config->RemoveNode(word);
    }
    Commit();
    return TRUE;
}

int CQVMemoData::GetMemoIds(CStringArray* out) {
    if (!out) return 0;
    TiXmlNode* memoData = m_config ? m_config->FindNode("//MemoData", CFG_LAYER_ALL) : nullptr;
    // Items are read only from the first Memo element under MemoData.
    TiXmlElement* memos = FirstChildElement(memoData, "Memo");
    for (TiXmlElement* item = FirstChildElement(memos, "MemoItem"); item; item = NextElement(item, "MemoItem"))
        if (*AttributeText(item, "id")) out->Add(AttributeText(item, "id"));
    return static_cast<int>(out->GetSize());
}

int CQVMemoData::GetMemoItem(CString id, CStringArray* out) {
    if (!out || !m_config) return 0;
    // The memo id is a parameter of the lookup.
    TiXmlNode* item = m_config->FindNode("//MemoItem", "id", id, CFG_LAYER_ALL);
    if (item) {
        // Starts at 1 to leave out the id: out gains eight values, "" for each missing attribute.
        for (int i = 1; i < kMemoFieldCount; ++i) out->Add(AttributeText(item, kMemoFields[i]));
    }
    return static_cast<int>(out->GetSize());
}

int CQVMemoData::AddMemoItem(const CStringArray* values) {
    TiXmlElement* root = UserRoot(m_config);
    // Needs at least one value per field; extra values are ignored and the first is the id.
    if (!root || !values || values->GetSize() < kMemoFieldCount) return 0;
    TiXmlElement* memoData = UserElement("//MemoData", root, "MemoData");
    TiXmlNode* own = m_config->FindNode("//Memo", CFG_LAYER_USER);
    // New items go into the existing user-layer Memo, or into a new one under MemoData.
    TiXmlElement* memos = own ? own->ToElement() : AppendElement(memoData, "Memo");
    TiXmlElement* item = AppendElement(memos, "MemoItem");
    for (int i = 0; i < kMemoFieldCount; ++i) item->SetAttribute(kMemoFields[i], values->GetAt(i).GetString());
    Commit();
    return 0;
}

int CQVMemoData::ClearMemos() {
    if (!m_config) return 0;
    RemoveChildren(m_config, m_config->FindNode("//Memo", CFG_LAYER_USER));
    Commit();
    return 0;
}

// ---------------------------------------------------------------- pane layout

TiXmlNode* CQVLinePositionCtrl::FindWindow(int window) {
    if (!m_config) return nullptr;
    // Window 1 is the Fenshi element with type "1", window 2 the KLine element with type "2";
    // other numbers find nothing.
    if (window == 1) return m_config->FindNode("//Fenshi", "type", "1", CFG_LAYER_ALL);
    if (window == 2) return m_config->FindNode("//KLine", "type", "2", CFG_LAYER_ALL);
    return nullptr;
}

TiXmlElement* CQVLinePositionCtrl::FindOrCreateWindow(int window) {
    if (window != 1 && window != 2) return nullptr;
    // The search is CFG_LAYER_ALL, so writes go to whichever element it finds, not necessarily the
    // user layer's; only when none is found is one made under the user root.
    if (TiXmlNode* found = FindWindow(window)) return found->ToElement();
    TiXmlElement* created = AppendElement(UserRoot(m_config), window == 1 ? "Fenshi" : "KLine");
    if (created) created->SetAttribute("type", window);
    return created;
}

int CQVLinePositionCtrl::GetPaneItems(int window, CStringArray* out, BOOL restart) {
    // The reset comes before the NULL check, so a NULL out still rewinds the cursor.
    if (restart) m_cursor = 0;
    if (!out) return 0;
    TiXmlElement* item = FirstChildElement(FindWindow(window));
    for (int skipped = 0; item && skipped < m_cursor; ++skipped) item = NextElement(item);
    // Example: children A, B, end(0.6), C, end(0.4); GetPaneItems with restart gives A, B and
    // cursor 2, GetPaneRatio gives 0.6 and cursor 3, then GetPaneItems gives C and cursor 4, and
    // GetPaneRatio 0.4.
    for (; item && strcmp(AttributeText(item, "name"), kPaneEnd) != 0; item = NextElement(item)) {
        out->Add(AttributeText(item, "name"));
        ++m_cursor;
    }
    // Returns out's total size, counting entries it held before.
    return static_cast<int>(out->GetSize());
}

float CQVLinePositionCtrl::GetPaneRatio(int window) {
    TiXmlElement* item = FirstChildElement(FindWindow(window));
    for (int skipped = 0; item && skipped < m_cursor; ++skipped) item = NextElement(item);
    while (item && strcmp(AttributeText(item, "name"), kPaneEnd) != 0) item = NextElement(item);
    // No end item after the cursor gives 0 and leaves the cursor where it was.
    if (!item) return 0.0f;
    ++m_cursor;
    return static_cast<float>(AttributeDouble(item, "ratio", 0.0));
}

int CQVLinePositionCtrl::SetPaneItems(int window, const CStringArray* names, BOOL clear, BOOL save) {
    TiXmlElement* element = FindOrCreateWindow(window);
    if (!element) return 0;
    if (clear) {
        // Clearing removes the ratio items too, since they are children of the same element.
        RemoveChildren(m_config, element);
        MarkUserModified(m_config);
    }
    for (INT_PTR i = 0; names && i < names->GetSize(); ++i)
        AppendElement(element, "Item")->SetAttribute("name", names->GetAt(i).GetString());
    // Without save the changes stay in memory; with clear but not save the layer is only marked
    // changed.
    if (save) Commit();
    return 0;
}

int CQVLinePositionCtrl::AddPaneRatio(int window, float ratio) {
    TiXmlElement* element = FindOrCreateWindow(window);
    if (!element) return 0;
    TiXmlElement* item = AppendElement(element, "Item");
    item->SetAttribute("name", kPaneEnd);
    CString text;
    // Three decimals: 0.6 is stored as "0.600".
    text.Format("%.3f", static_cast<double>(ratio));
    item->SetAttribute("ratio", text.GetString());
    // Neither marks nor saves; the item reaches the file with a later Commit, such as SetPaneItems
    // with save.
    return 0;
}
