/*
 * Keeps the communication settings of the layered document: per-kind server site lists, proxy,
 * heart beats, switches, default sites and stored accounts. Site lists are read once into two
 * caches of heap arrays keyed by kind name, plus the cell for trade. Shipped lists come from the
 * system and builtin layers, user lists from the user layer. List, proxy and account writes go to
 * the user layer. Passwords stay protected in the document and are unprotected only when read.
 * Bind must run first; without a document the getters return defaults and nothing is written.
 */
#include "QvCommunication.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ConfigBase.h"
#include "ElementText.h"
#include "shell/common/ProtectedText.h"

namespace {

// Index 0 is empty so that kind 0 has no name; kinds run from 1 to 8.
const char* const kKindNames[] = {"", "Quote", "Level2", "Trade", "Info", "Center", "Futures", "HK", "WP"};
// Every-kind operations go through the kinds in this order.
const int kAllKinds[] = {1, 3, 2, 4, 5, 6, 7, 8};
// The floor for every heart beat read from the document, also returned for an unknown kind or when
// no document is bound.
const int kMinimumHeartBeat = 10000;
// Returned by the integer getters when no document is bound, and passed to the document as their
// default when the value is absent.
const int kUnset = INT_MAX;

// Trade lists are kept per cell, so the cell number follows the kind name: cell 7 gives Trade7
// when the name is Trade. An unknown kind gives an empty key, which callers reject.
CString ListKey(int kind, int cellId) {
    CString key = ServerKindName(kind);
    if (kind == SERVER_KIND_TRADE && !key.IsEmpty()) key.AppendFormat("%d", cellId);
    return key;
}

CString CellKey(int cellId) {
    CString key;
    key.Format("%d", cellId);
    return key;
}

CString KindPath(int kind) { return CString("//") + ServerKindName(kind); }

// Fixed-size fields may fill their array with no terminator, so the copy stops at the field's
// size.
CString Bounded(const char* field, size_t size) {
    return CString(field, static_cast<int>(strnlen(field, size)));
}

// The list owns its records, so each one is deleted before the array.
void FreeList(CommInfoArray* list) {
    if (!list) return;
    for (INT_PTR i = 0; i < list->GetSize(); ++i) delete list->GetAt(i);
    delete list;
}

void AppendSite(TiXmlNode* parent, const CommInfo& site) {
    TiXmlElement* element = AppendElement(parent, "site");
    element->SetAttribute("name", Bounded(site.name, sizeof site.name).GetString());
    element->SetAttribute("IP", Bounded(site.ip, sizeof site.ip).GetString());
    element->SetAttribute("port", site.port);
}

// Copies of the records, taken before any cached list is freed: the caller may hold its records.
std::vector<CommInfo> CopySites(const CommInfoArray& sites) {
    // NULL entries are skipped, so the copy may be shorter than the array.
    std::vector<CommInfo> copies;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (const CommInfo* site = sites.GetAt(i)) copies.push_back(*site);
    return copies;
}

// Strings are compared only up to each field's size, the same bound Bounded uses.
bool SameProxy(const ProxyConfig& a, const ProxyConfig& b) {
    return strncmp(a.user_name, b.user_name, sizeof a.user_name) == 0 &&
           strncmp(a.user_pswd, b.user_pswd, sizeof a.user_pswd) == 0 && strncmp(a.ip, b.ip, sizeof a.ip) == 0 &&
           a.port == b.port && a.type == b.type && a.enable == b.enable && a.use_channel == b.use_channel;
}

}  // namespace

const char* ServerKindName(int kind) { return kind >= 1 && kind <= 8 ? kKindNames[kind] : ""; }

// Matching is exact and case-sensitive. A NULL or unknown name gives 0, which no kind uses.
int ServerKindOf(const char* name) {
    for (int kind = 1; kind <= 8; ++kind)
        if (name && strcmp(name, kKindNames[kind]) == 0) return kind;
    return 0;
}

// The document is closed before the caches are freed; each cached array is deleted along with its
// records.
CQvCommunication::~CQvCommunication() {
    if (m_config) m_config->Close(TRUE);
    CMapStringToPtr* caches[] = {&m_systemLists, &m_userLists};
    for (CMapStringToPtr* cache : caches) {
        POSITION at = cache->GetStartPosition();
        while (at) {
            CString key;
            void* list;
            cache->GetNextAssoc(at, key, list);
            FreeList(static_cast<CommInfoArray*>(list));
        }
    }
}

// A NULL document leaves the object unbound. Plain passwords already in the user layer are
// protected as soon as a document binds.
void CQvCommunication::Bind(CConfigBase* config) {
    if (!config) return;
    m_config = config;
    m_loaded = TRUE;
    ProtectStoredPassword("//Proxy/addr", "userpwd");
    ProtectStoredPassword("//Account/Level2Acc", "pwd");
}

void CQvCommunication::ProtectStoredPassword(const char* path, const char* attribute) {
    TiXmlNode* node = m_config->FindNode(path, CFG_LAYER_USER);
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    const char* stored = element ? element->Attribute(attribute) : nullptr;
    if (!stored || !*stored) return;
    // Only a non-empty attribute in the user layer is considered. A value that unprotecting leaves
    // unchanged is taken as plain text; one that changes is left as it is.
    const CString plain = UnprotectText(stored);
    if (plain != stored) return;  // already protected
    CString protectedForm;
    if (!ProtectText(plain, protectedForm) || protectedForm.IsEmpty()) return;  // keep it rather than lose it
    element->SetAttribute(attribute, protectedForm.GetString());
    MarkUserModified(m_config);
}

BOOL CQvCommunication::Save() {
    return m_config ? m_config->Save("") : TRUE;
}

// Without an element nothing is cached, so a later call searches again; with one, even an empty
// list is cached. Records are appended to out, and the returned size includes whatever out held
// before.
int CQvCommunication::ReadList(CMapStringToPtr& cache, const CString& key, TiXmlNode* element, int kind,
                               CommInfoArray* out) {
    if (!element) return static_cast<int>(out->GetSize());
    CommInfoArray* list = new CommInfoArray;
    for (TiXmlElement* site = FirstChildElement(element, "site"); site; site = NextElement(site, "site")) {
        CommInfo* info = new CommInfo;
        memset(info, 0, sizeof *info);
        info->kind = kind;
        CopyField(info->name, AttributeText(site, "name"));
        CopyField(info->ip, AttributeText(site, "IP"));
        // The port is cut to 16 bits, so "70000" becomes 4464.
        info->port = static_cast<uint16_t>(atoi(AttributeText(site, "port")));
        list->Add(info);
    }
    cache.SetAt(key, list);
    out->Append(*list);
    return static_cast<int>(out->GetSize());
}

// Returns -1 for an unknown kind or a NULL out, otherwise the size of out after appending.
int CQvCommunication::GetSiteList(int kind, CommInfoArray* out, int cellId) {
    const CString key = ListKey(kind, cellId);
    if (key.IsEmpty() || !out) return -1;
    void* cached = nullptr;
    if (m_systemLists.Lookup(key, cached)) {
        out->Append(*static_cast<CommInfoArray*>(cached));
        return static_cast<int>(out->GetSize());
    }
    if (!m_config) return static_cast<int>(out->GetSize());
    TiXmlNode* element = nullptr;
    // Shipped lists are searched in the system layer first and the builtin layer second. A trade
    // request looks for its cell in both layers before falling back to the kind's own element in
    // both.
    const int shipped[] = {CFG_LAYER_SYSTEM, CFG_LAYER_BUILTIN};
    if (kind == SERVER_KIND_TRADE) {
        for (int layer : shipped)
            if (!element) element = m_config->FindNode("//Trade/Cell", "id", CellKey(cellId), layer);
    }
    for (int layer : shipped)
        if (!element) element = m_config->FindNode(KindPath(kind), layer);
    return ReadList(m_systemLists, key, element, kind, out);
}

// Only the user layer counts. A trade cell with no user element gives no list, with no fallback to
// the kind's element as for shipped lists.
int CQvCommunication::GetUserSiteList(int kind, CommInfoArray* out, int cellId) {
    const CString key = ListKey(kind, cellId);
    if (key.IsEmpty() || !out) return -1;
    void* cached = nullptr;
    if (m_userLists.Lookup(key, cached)) {
        out->Append(*static_cast<CommInfoArray*>(cached));
        return static_cast<int>(out->GetSize());
    }
    if (!m_config) return static_cast<int>(out->GetSize());
    TiXmlNode* element = kind == SERVER_KIND_TRADE
                             ? m_config->FindNode("//Trade/Cell", "id", CellKey(cellId), CFG_LAYER_USER)
                             : m_config->FindNode(KindPath(kind), CFG_LAYER_USER);
    return ReadList(m_userLists, key, element, kind, out);
}

int CQvCommunication::GetAllSiteLists(CommInfoArray* out, int cellId) {
    if (!out) return 0;
    // Lists are appended kind by kind in kAllKinds order, and the total size of out is returned.
    for (int kind : kAllKinds) GetSiteList(kind, out, cellId);
    return static_cast<int>(out->GetSize());
}

int CQvCommunication::GetAllUserSiteLists(CommInfoArray* out, int cellId) {
    if (!out) return 0;
    for (int kind : kAllKinds) GetUserSiteList(kind, out, cellId);
    return static_cast<int>(out->GetSize());
}

// The sites are copied first because WriteUserSites frees the cached shipped list, which may be
// the array given here.
void CQvCommunication::SetUserSiteList(int kind, const CommInfoArray* sites, int cellId) {
    if (!sites) return;
    WriteUserSites(kind, CopySites(*sites), cellId);
}

void CQvCommunication::WriteUserSites(int kind, const std::vector<CommInfo>& sites, int cellId) {
    if (ListKey(kind, cellId).IsEmpty() || !m_config) return;
    // The cached shipped list for this kind and cell is freed before the document changes, so the
    // next GetSiteList reads again.
    DropSiteListCache(kind, cellId);

    TiXmlNode* element = nullptr;
    if (kind == SERVER_KIND_TRADE) {
        element = m_config->FindNode("//Trade/Cell", "id", CellKey(cellId), CFG_LAYER_USER);
        // An existing user element is emptied and refilled. A missing one is created: for trade as
        // a Cell carrying the id attribute, otherwise as a child of the user layer's current node.
        if (element)
            RemoveChildren(m_config, element);
        else
            element = m_config->AddNode("//Trade/Cell", "id", CellKey(cellId));
    } else {
        element = m_config->FindNode(KindPath(kind), CFG_LAYER_USER);
        if (element)
            RemoveChildren(m_config, element);
        else
            element = AppendElement(m_config->GetCurrentNode(CFG_LAYER_USER), ServerKindName(kind));
    }
    if (!element) return;
    // Only sites of this kind are written, so one mixed array can feed every kind, as
    // SetAllUserSiteLists does.
    for (const CommInfo& site : sites)
        if (site.kind == kind) AppendSite(element, site);
    MarkUserModified(m_config);
}

void CQvCommunication::SetAllUserSiteLists(const CommInfoArray* sites, int cellId) {
    if (!sites) return;
    // One copy for every pass: each pass frees the cached system list of its kind, and the
    // caller's array may hold records of those lists (it is often what GetAllSiteLists gave).
    const std::vector<CommInfo> copies = CopySites(*sites);
    for (int kind : kAllKinds) WriteUserSites(kind, copies, cellId);
}

// Reads the proxy from whichever layer has it, and the address is the proxy's first child element
// whatever its tag. When that child is missing, FALSE comes back with use_channel and enable
// already filled in.
BOOL CQvCommunication::GetProxy(ProxyConfig* out) {
    if (!out || !m_config) return FALSE;
    TiXmlNode* proxy = m_config->FindNode("//Proxy", CFG_LAYER_ALL);
    if (!proxy) return FALSE;
    out->use_channel = AttributeInt(proxy, "useChannel", 0);
    out->enable = AttributeInt(proxy, "enable", 0);
    TiXmlElement* addr = FirstChildElement(proxy);
    if (!addr) return FALSE;
    out->type = AttributeInt(addr, "type", 0);
    CopyField(out->ip, AttributeText(addr, "IP"));
    out->port = atoi(AttributeText(addr, "port"));
    CopyField(out->user_name, AttributeText(addr, "username"));
    // The stored password is unprotected before it is copied out.
    CopyField(out->user_pswd, UnprotectText(AttributeText(addr, "userpwd")));
    return TRUE;
}

BOOL CQvCommunication::SetProxy(const ProxyConfig* in) {
    // Without a document nothing can be stored: the caller must not take it as saved.
    if (!in || !m_config) return FALSE;
    // Zeroed first, so a missing or partial stored proxy compares against zeros field by field. A
    // proxy equal to the stored one is not written again.
    ProxyConfig current;
    memset(&current, 0, sizeof current);
    GetProxy(&current);
    if (SameProxy(current, *in)) return TRUE;
    // A password the system will not protect is not stored at all: an empty one in its place
    // would lose it for the update client too.
    CString password;
    if (!ProtectText(Bounded(in->user_pswd, sizeof in->user_pswd), password)) return FALSE;
    // Writes go to the user layer only; the proxy element and its addr child are created when
    // missing.
    TiXmlNode* proxy = m_config->FindNode("//Proxy", CFG_LAYER_USER);
    if (!proxy) proxy = AppendElement(m_config->GetCurrentNode(CFG_LAYER_USER), "Proxy");
    if (!proxy) return FALSE;
    TiXmlElement* element = proxy->ToElement();
    element->SetAttribute("useChannel", in->use_channel);
    element->SetAttribute("enable", in->enable);
    TiXmlElement* addr = element->FirstChildElement("addr");
    if (!addr) addr = AppendElement(element, "addr");
    addr->SetAttribute("type", in->type);
    addr->SetAttribute("IP", Bounded(in->ip, sizeof in->ip).GetString());
    addr->SetAttribute("port", in->port);
    addr->SetAttribute("username", Bounded(in->user_name, sizeof in->user_name).GetString());
    addr->SetAttribute("userpwd", password.GetString());
    MarkUserModified(m_config);
    return TRUE;
}

// Only the user layer's proxy is removed, so a proxy in the system or builtin layer still shows
// through GetProxy afterwards.
void CQvCommunication::DeleteProxy() {
    if (!m_config) return;
    if (TiXmlNode* proxy = m_config->FindNode("//Proxy", CFG_LAYER_USER)) {
        m_config->RemoveNode(proxy);
        MarkUserModified(m_config);
    }
}

// An unchanged value is not written, so setting what a lower layer already holds adds no user
// entry and reports success.
BOOL CQvCommunication::SetIntWhenChanged(const char* path, const char* attribute, int current, int value) {
    if (current == value) return TRUE;
    return m_config ? m_config->SetInt(path, attribute, value, "", "") : FALSE;
}

int CQvCommunication::GetAutoChooseBest() {
    return m_config ? m_config->GetInt("//AutoChooseBest", "auto", kUnset, "", "", CFG_LAYER_ALL) : kUnset;
}

BOOL CQvCommunication::SetAutoChooseBest(int value) {
    return SetIntWhenChanged("//AutoChooseBest", "auto", GetAutoChooseBest(), value);
}

// Values are cached per kind after the first read and raised to the floor, so a stored 5000
// becomes 10000. An unknown kind returns the floor without caching.
int CQvCommunication::GetHeartBeat(int kind) {
    int cached = 0;
    if (m_heartBeats.Lookup(kind, cached)) return cached;
    if (!*ServerKindName(kind) || !m_config) return kMinimumHeartBeat;
    int value = m_config->GetInt(KindPath(kind) + "/HeartBeat", "value", kMinimumHeartBeat, "", "", CFG_LAYER_ALL);
    if (value < kMinimumHeartBeat) value = kMinimumHeartBeat;
    m_heartBeats.SetAt(kind, value);
    return value;
}

int CQvCommunication::GetConnectTimeOut() {
    return m_config ? m_config->GetInt("//Quote/ConnectTimeOut", "value", 0, "", "", CFG_LAYER_ALL) : 0;
}

// An unknown kind gives 0, while an unbound document gives kUnset.
int CQvCommunication::GetSwitch(int kind) {
    if (!*ServerKindName(kind)) return 0;
    if (!m_config) return kUnset;
    return m_config->GetInt(CString("//Switch/") + ServerKindName(kind), "value", kUnset, "", "", CFG_LAYER_ALL);
}

// Only children of //Switch whose tag is a kind name are taken; others are skipped. Entries
// already in out are overwritten by kind.
void CQvCommunication::GetSwitches(CMap<int, int, int, int>* out) {
    if (!out || !m_config) return;
    TiXmlNode* switches = m_config->FindNode("//Switch", CFG_LAYER_ALL);
    for (TiXmlElement* child = FirstChildElement(switches); child; child = NextElement(child))
        if (int kind = ServerKindOf(child->Value())) out->SetAt(kind, AttributeInt(child, "value", 0));
}

// The trade default lives on the Cell element with the matching id; every other kind keeps its
// default on its own kind element.
CString CQvCommunication::GetDefaultSite(int kind, int cellId) {
    if (!*ServerKindName(kind) || !m_config) return CString();
    if (kind == SERVER_KIND_TRADE)
        return m_config->GetString("//Trade/Cell", "default", "", "id", CellKey(cellId), CFG_LAYER_ALL);
    return m_config->GetString(KindPath(kind), "default", "", "", "", CFG_LAYER_ALL);
}

// Kinds whose default name is empty are left out of the map.
void CQvCommunication::GetDefaultSites(CMap<int, int, CString, LPCTSTR>* out, int cellId) {
    if (!out) return;
    const int kinds[] = {1, 3, 2, 5, 4, 6, 7, 8};
    for (int kind : kinds) {
        CString name = GetDefaultSite(kind, cellId);
        if (!name.IsEmpty()) out->SetAt(kind, name);
    }
}

// Each list yields at most its first selected site of this kind, since the break leaves only the
// inner loop. Nothing is written when neither list selects one or when the name already equals the
// current default.
void CQvCommunication::SetDefaultSite(int kind, const CommInfoArray* firstSites, const CommInfoArray* secondSites,
                                      int cellId) {
    if (!*ServerKindName(kind) || !firstSites || !secondSites || !m_config) return;
    const CommInfo* chosen = nullptr;
    const CommInfoArray* lists[] = {firstSites, secondSites};
    for (const CommInfoArray* list : lists) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            const CommInfo* site = list->GetAt(i);
            if (site && site->selected == 1 && site->kind == kind) {
                chosen = site;  // the second list's choice wins
                break;
            }
        }
    }
    if (!chosen) return;
    const CString name = Bounded(chosen->name, sizeof chosen->name);
    if (name == GetDefaultSite(kind, cellId)) return;
    if (kind == SERVER_KIND_TRADE)
        m_config->SetString("//Trade/Cell", "default", name, "id", CellKey(cellId));
    else
        m_config->SetString(KindPath(kind), "default", name, "", "");
}

void CQvCommunication::SetDefaultSites(const CommInfoArray* firstSites, const CommInfoArray* secondSites, int cellId) {
    if (!firstSites || !secondSites) return;
    for (int kind : kAllKinds) SetDefaultSite(kind, firstSites, secondSites, cellId);
}

// An empty key or an uncached list makes this call do nothing.
void CQvCommunication::DropList(CMapStringToPtr& cache, int kind, int cellId) {
    const CString key = ListKey(kind, cellId);
    void* list = nullptr;
    if (key.IsEmpty() || !cache.Lookup(key, list)) return;
    FreeList(static_cast<CommInfoArray*>(list));
    cache.RemoveKey(key);
}

void CQvCommunication::DropSiteListCache(int kind, int cellId) { DropList(m_systemLists, kind, cellId); }

void CQvCommunication::DropUserSiteListCache(int kind, int cellId) { DropList(m_userLists, kind, cellId); }

int CQvCommunication::GetSaveAccount() {
    return m_config ? m_config->GetInt("//Account/SaveAccount", "value", kUnset, "", "", CFG_LAYER_ALL) : kUnset;
}

BOOL CQvCommunication::SetSaveAccount(int value) {
    return SetIntWhenChanged("//Account/SaveAccount", "value", GetSaveAccount(), value);
}

int CQvCommunication::GetHideAccount() {
    return m_config ? m_config->GetInt("//Account/HideAccount", "value", kUnset, "", "", CFG_LAYER_ALL) : kUnset;
}

BOOL CQvCommunication::SetHideAccount(int value) {
    return SetIntWhenChanged("//Account/HideAccount", "value", GetHideAccount(), value);
}

// Creates the Account element in the user layer when it is absent, so the account setters have
// somewhere to write.
TiXmlNode* CQvCommunication::UserAccount() {
    if (!m_config) return nullptr;
    TiXmlNode* account = m_config->FindNode("//Account", CFG_LAYER_USER);
    return account ? account : m_config->AddNode("//Account", "", "");
}

void CQvCommunication::SetLevel2Account(const CString& name, const CString& pwd) {
    // The account stays as it was when its password cannot be stored protected.
    CString password;
    if (!ProtectText(pwd, password)) return;
    TiXmlNode* account = UserAccount();
    if (!account) return;
    TiXmlElement* level2 = account->FirstChildElement("Level2Acc");
    if (!level2) level2 = AppendElement(account, "Level2Acc");
    level2->SetAttribute("name", name.GetString());
    level2->SetAttribute("pwd", password.GetString());
    MarkUserModified(m_config);
}

// Reads from any layer and returns the password unprotected.
BOOL CQvCommunication::GetLevel2Account(CString& name, CString& pwd) {
    TiXmlNode* level2 = m_config ? m_config->FindNode("//Account/Level2Acc", CFG_LAYER_ALL) : nullptr;
    if (!level2) return FALSE;
    name = AttributeText(level2, "name");
    pwd = UnprotectText(AttributeText(level2, "pwd"));
    return TRUE;
}

// Each account adds three strings to out, name, type and cell, and the count of accounts is
// returned, so two matches add six strings and return 2. An empty cell matches every account, and
// only the user layer is read.
int CQvCommunication::GetAccountList(CStringArray* out, const CString& cell) {
    TiXmlNode* account = m_config ? m_config->FindNode("//Account", CFG_LAYER_USER) : nullptr;
    if (!account || !out) return 0;
    int count = 0;
    for (TiXmlElement* info = FirstChildElement(account, "AccInfo"); info; info = NextElement(info, "AccInfo")) {
        if (!cell.IsEmpty() && cell != AttributeText(info, "cell")) continue;
        out->Add(AttributeText(info, "name"));
        out->Add(AttributeText(info, "type"));
        out->Add(AttributeText(info, "cell"));
        ++count;
    }
    return count;
}

// accounts holds flat triples of name, type and cell. The loop stops at count or at the first
// incomplete triple, so count 3 with seven strings stores two accounts. A count of zero or less
// writes nothing and returns TRUE.
BOOL CQvCommunication::SetAccountList(const CStringArray* accounts, int count) {
    if (count <= 0) return TRUE;
    TiXmlNode* account = UserAccount();
    if (!account) return FALSE;
    for (int i = 0; accounts && i < count && 3 * i + 2 < accounts->GetSize(); ++i) {
        const CString& name = accounts->GetAt(3 * i);
        const CString& type = accounts->GetAt(3 * i + 1);
        const CString& cell = accounts->GetAt(3 * i + 2);
        // A given account moves to the end of the list.
        TiXmlElement* info = FirstChildElement(account, "AccInfo");
        while (info) {
            TiXmlElement* next = NextElement(info, "AccInfo");
            // An entry matches only when all three fields agree. Every match is removed, so
            // duplicates collapse into the single entry appended below.
            if (cell == AttributeText(info, "cell") && name == AttributeText(info, "name") &&
                type == AttributeText(info, "type"))
                m_config->RemoveNode(info);
            info = next;
        }
        TiXmlElement* added = AppendElement(account, "AccInfo");
        added->SetAttribute("name", name.GetString());
        added->SetAttribute("type", type.GetString());
        added->SetAttribute("cell", cell.GetString());
        MarkUserModified(m_config);
    }
    return TRUE;
}

// Always reports success. The user layer is marked modified whenever it has an Account element,
// even one that held no AccInfo.
BOOL CQvCommunication::ClearAccountList() {
    TiXmlNode* account = m_config ? m_config->FindNode("//Account", CFG_LAYER_USER) : nullptr;
    if (account) {
        while (TiXmlElement* info = FirstChildElement(account, "AccInfo")) m_config->RemoveNode(info);
        MarkUserModified(m_config);
    }
    return TRUE;
}

// The first account in the user layer, whatever its cell; FALSE when there is none.
BOOL CQvCommunication::GetFirstAccount(CString& name, CString& type, CString& cell) {
    TiXmlNode* account = m_config ? m_config->FindNode("//Account", CFG_LAYER_USER) : nullptr;
    TiXmlElement* info = FirstChildElement(account, "AccInfo");
    if (!info) return FALSE;
    name = AttributeText(info, "name");
    type = AttributeText(info, "type");
    cell = AttributeText(info, "cell");
    return TRUE;
}
