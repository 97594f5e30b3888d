/*
 * Reads and writes the status bar and news bar settings found under the base path of a bound
 * document, and reads news items from an INI file in the program folder. Integer settings use
 * ReadInt and WriteInt on the value attribute of the element at the base path plus a suffix. The
 * stock lists use ReadPairs and WriteList on child elements with two attributes each. Reads search
 * all layers, while list writes edit the user layer. When unbound, getters return INT_MAX, -1 or
 * empty results, setters return FALSE, and Save reports TRUE.
 */
#include "QvScrollNews.h"

#include <climits>

#include "ConfigBase.h"
#include "ElementText.h"
#include "shell/common/IniFunctions.h"

namespace {

// Passed to GetInt as the default and returned when unbound, so an absent setting can be told
// apart from a stored 0.
const int kUnset = INT_MAX;

}  // namespace

CQvScrollNews::~CQvScrollNews() {
    if (m_config) m_config->Close(TRUE);
}

void CQvScrollNews::Bind(CConfigBase* config, const CString& folder) {
    // The folder is kept even when config is null, so GetDynNews still works; only a non-null
    // config marks the object loaded.
    m_folder = folder;
    if (!config) return;
    m_config = config;
    m_loaded = TRUE;
}

BOOL CQvScrollNews::Save() {
    return m_config ? m_config->Save("") : TRUE;
}

int CQvScrollNews::ReadInt(const char* suffix) {
    return m_config ? m_config->GetInt(m_basePath + suffix, "value", kUnset, "", "", CFG_LAYER_ALL) : kUnset;
}

BOOL CQvScrollNews::WriteInt(const char* suffix, int value) {
    return m_config ? m_config->SetInt(m_basePath + suffix, "value", value, "", "") : FALSE;
}

int CQvScrollNews::ReadPairs(const char* suffix, const char* first, const char* second, CStringArray* out) {
    TiXmlNode* list = m_config ? m_config->FindNode(m_basePath + suffix, CFG_LAYER_ALL) : nullptr;
    // Returns -1 when unbound, when no layer has the element, or when out is null.
    if (!list || !out) return -1;
    for (TiXmlElement* child = FirstChildElement(list); child; child = NextElement(child)) {
        out->Add(AttributeText(child, first));
        out->Add(AttributeText(child, second));
    }
    // The count includes entries out held before the call; with an empty out, 3 children give 6.
    return static_cast<int>(out->GetSize());
}

BOOL CQvScrollNews::WriteList(const char* suffix, const CStringArray* pairs) {
    if (!m_config) return FALSE;
    const CString path = m_basePath + suffix;
    // Brings the list (and its ancestors) into the user layer from below.
    m_config->SetString(path + "/stock", "code", "delete", "", "");
    // Only the user layer's copy of the list is edited; lower layers keep their own lists.
    TiXmlNode* list = m_config->FindNode(path, CFG_LAYER_USER);
    if (!list) return FALSE;
    // Every old child is removed first, so the list then holds exactly the given pairs.
    RemoveChildren(m_config, list);
    // Entries are taken two at a time and an odd last entry is ignored. Example: 5 entries write
    // stocks from entries 0–1 and 2–3. A null pairs leaves the list empty.
    for (INT_PTR i = 0; pairs && i + 1 < pairs->GetSize(); i += 2) {
        TiXmlElement* stock = AppendElement(list, "stock");
        stock->SetAttribute("code", pairs->GetAt(i).GetString());
        stock->SetAttribute("codeType", pairs->GetAt(i + 1).GetString());
    }
    MarkUserModified(m_config);
    return TRUE;
}

int CQvScrollNews::GetShowThirdIndex() { return ReadInt("/Status/ShowThirdIndex"); }
int CQvScrollNews::GetShowFourthIndex() { return ReadInt("/Status/ShowFourthIndex"); }
int CQvScrollNews::GetScrollFixed() { return ReadInt("/ScrollNewsBar/ScrollFixed"); }
int CQvScrollNews::GetScrollMultiLine() { return ReadInt("/ScrollNewsBar/ScrollMultiLine"); }
int CQvScrollNews::GetShowScrollAlone() { return ReadInt("/ScrollNewsBar/ShowScrollAlone"); }

CString CQvScrollNews::GetStatusName() {
    // Empty text when unbound.
    if (!m_config) return CString();
    return m_config->GetString(m_basePath + "/Status/StatusName", "value", "", "", "", CFG_LAYER_ALL);
}

int CQvScrollNews::GetStatusScrollSpeed() { return ReadInt("/Status/scrollSpeed"); }
// These pairs are code and newName, not code and codeType as in the four stock lists.
int CQvScrollNews::GetStockNames(CStringArray* out) { return ReadPairs("/Status/StockName", "code", "newName", out); }
int CQvScrollNews::GetUpDownRate() { return ReadInt("/Status/UpDownRate"); }
int CQvScrollNews::GetTotal() { return ReadInt("/Status/Total"); }
int CQvScrollNews::GetShowNewPirce() { return ReadInt("/Status/ShowNewPirce"); }
int CQvScrollNews::GetUpDown() { return ReadInt("/Status/UpDown"); }
int CQvScrollNews::GetNewsScrollSpeed() { return ReadInt("/ScrollNewsBar/ScrollSpeed"); }
int CQvScrollNews::GetHorizonScrollWay() { return ReadInt("/ScrollNewsBar/HorizonScrollWay"); }
int CQvScrollNews::GetVerticalScrollWay() { return ReadInt("/ScrollNewsBar/VerticalScrollWay"); }
int CQvScrollNews::GetClickWay() { return ReadInt("/ScrollNewsBar/clickWay"); }

void CQvScrollNews::GetDynNews(CStringArray* out) {
    if (!out) return;
    // The file name is appended directly, so m_folder must already end with a path separator.
    const CString path = m_folder + "Setting\\dynnews.ini";
    // If the file is missing, out is left unchanged.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return;
    // A NULL section lists the sections themselves, in file order.
    CStringArray sections;
    GetIniKeyNames(nullptr, &sections, path);
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        // Each section adds three entries in the order Title, Content, url; with an empty out, the
        // title of section i sits at index 3*i.
        const char* keys[] = {"Title", "Content", "url"};
        for (const char* key : keys) {
            CString value;
            ReadIniString(sections[i], key, value, path);
            out->Add(value);
        }
    }
}

// The four list getters differ only in the element they read, and each returns code and codeType
// pairs flattened into one array.
int CQvScrollNews::GetFirstList(CStringArray* out) {
    return ReadPairs("/Status/stockUserInfo/FirstList", "code", "codeType", out);
}
int CQvScrollNews::GetSecondList(CStringArray* out) {
    return ReadPairs("/Status/stockUserInfo/SecondList", "code", "codeType", out);
}
int CQvScrollNews::GetThirdList(CStringArray* out) {
    return ReadPairs("/Status/stockUserInfo/ThirdList", "code", "codeType", out);
}
int CQvScrollNews::GetFourthList(CStringArray* out) {
    return ReadPairs("/Status/stockUserInfo/FourthList", "code", "codeType", out);
}

BOOL CQvScrollNews::SetShowThirdIndex(int value) { return WriteInt("/Status/ShowThirdIndex", value); }
BOOL CQvScrollNews::SetShowFourthIndex(int value) { return WriteInt("/Status/ShowFourthIndex", value); }
BOOL CQvScrollNews::SetScrollFixed(int value) { return WriteInt("/ScrollNewsBar/ScrollFixed", value); }
BOOL CQvScrollNews::SetScrollMultiLine(int value) { return WriteInt("/ScrollNewsBar/ScrollMultiLine", value); }
BOOL CQvScrollNews::SetStatusScrollSpeed(int value) { return WriteInt("/Status/scrollSpeed", value); }
BOOL CQvScrollNews::SetNewsScrollSpeed(int value) { return WriteInt("/ScrollNewsBar/ScrollSpeed", value); }
BOOL CQvScrollNews::SetHorizonScrollWay(int value) { return WriteInt("/ScrollNewsBar/HorizonScrollWay", value); }
BOOL CQvScrollNews::SetVerticalScrollWay(int value) { return WriteInt("/ScrollNewsBar/VerticalScrollWay", value); }
BOOL CQvScrollNews::SetClickWay(int value) { return WriteInt("/ScrollNewsBar/clickWay", value); }
// Each list setter replaces the whole user-layer list with the given pairs.
BOOL CQvScrollNews::SetFirstList(const CStringArray* pairs) {
    return WriteList("/Status/stockUserInfo/FirstList", pairs);
}
BOOL CQvScrollNews::SetSecondList(const CStringArray* pairs) {
    return WriteList("/Status/stockUserInfo/SecondList", pairs);
}
BOOL CQvScrollNews::SetThirdList(const CStringArray* pairs) {
    return WriteList("/Status/stockUserInfo/ThirdList", pairs);
}
BOOL CQvScrollNews::SetFourthList(const CStringArray* pairs) {
    return WriteList("/Status/stockUserInfo/FourthList", pairs);
}
