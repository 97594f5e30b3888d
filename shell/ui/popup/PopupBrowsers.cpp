/*
 * Implements three pop-up browsers and the page table behind them. CModelessPopupBrowser is the
 * browser control; its page reports a result through id 1001, which goes as WMU_POPUP_RESULT to
 * the owner window. CPopupBrowser is one shared top-level window holding such a control; GetShared
 * makes it on first need, closing hides it, and DestroyShared removes it. CModelPopupBrowser runs
 * the control in a modal dialog that relays results and ends on a final one. CreatePopupBrowser
 * loads WebPagecfg.xml once into a type-to-url table guarded by a mutex.
 */
#include "PopupBrowsers.h"

#include <map>
#include <memory>
#include <mutex>

#include "HostBinding.h"
#include "JsonText.h"
#include "PopupResources.h"
#include "SkinEngine.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVWinApp.h"
#include "shell/SecrityConfigReader.h"
#include "shell/SyncMessages.h"
#include "shell/common/AppFolders.h"

namespace {

// Timer id CModelPopupBrowser uses to disable its parent again and again for a few seconds.
const UINT kDisableTimer = 1000;

// The slot is returned by reference so GetShared, DestroyShared and PostNcDestroy all read and
// clear the same pointer.
CPopupBrowser*& SharedWindow() {
    static CPopupBrowser* shared = nullptr;
    return shared;
}

// Set when the shared window could not be made: later pop-up links open nothing.
bool& SharedWindowFailed() {
    // Only DestroyShared clears this flag, which lets the next GetShared try again.
    static bool failed = false;
    return failed;
}

struct PopupPageInfo {
    int type;
    // lstrcpynA cuts a longer address to 1023 characters plus the terminator.
    char url[1024];
};

// Guards the page table in load, reset and lookup; the window objects in this file take no lock.
std::mutex g_tableLock;
std::map<int, PopupPageInfo>& PageTable() {
    static std::map<int, PopupPageInfo> table;
    return table;
}

}  // namespace

// ---------------------------------------------------------------- CModelessPopupBrowser

CModelessPopupBrowser::CModelessPopupBrowser(DWORD hostFlags)
    : m_hostFlags(hostFlags ? hostFlags : 0x4000d), m_owner(nullptr) {}

HRESULT CModelessPopupBrowser::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = 20;
    info->dwFlags = m_hostFlags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

CString CModelessPopupBrowser::OnCustomFunction(int id, const char* json) {
    // Only id 1001 is known here; other ids answer -100, and any exception answers -1000.
    int result = -100;
    try {
        if (id == 1001) result = ReportResult(json);
    } catch (...) {
        result = -1000;
    }
    return ResultJson(result);
}

int CModelessPopupBrowser::ReportResult(const char* json) {
    Json::Value root;
    // Text that does not parse answers -1 and tells the owner nothing.
    if (!ParseJsonText(json, root)) return -1;
    // JSON null reads as an object without members; any other value that is no object, and a
    // result that is no integer, are failures without a code of their own.
    if (!root.isNull() && !root.isObject()) return -1000;
    const Json::Value& result = root["result"];
    if (!result.isNull() && !result.isInt()) return -1000;
    // Kind 1 marks a final result, and a missing result sends 0; for example, {} sends
    // WMU_POPUP_RESULT(1, 0), which a modal host ends as IDCANCEL.
    SendResultToOwner(1, result.isNull() ? 0 : result.asInt());
    return 0;
}

void CModelessPopupBrowser::SendResultToOwner(WPARAM kind, LPARAM value) {
    // SendMessage waits for the owner's handler, so the owner has seen the result before
    // ReportResult answers 0.
    if (m_owner && m_owner->IsWindow()) m_owner->SendMessage(WMU_POPUP_RESULT, kind, value);
}

int CModelessPopupBrowser::SetUrl(const char* url) {
    // The address is only stored; Open does not navigate to it.
    m_url = url;
    return 0;
}

INT_PTR CModelessPopupBrowser::Open(DWORD style, UINT id, const RECT& rect, CWnd* parent, CWnd* owner) {
    m_owner = owner;
    return CreateBrowser(style, rect, parent, id);
}

// Every instance with a window must come from new, since the object deletes itself after its
// window goes.
void CModelessPopupBrowser::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------- CPopupBrowser

CPopupBrowser* CPopupBrowser::GetShared() {
    CPopupBrowser*& shared = SharedWindow();
    if (!shared) {
        // After one failure there is no retry until DestroyShared clears the flag, so later links
        // do not keep making windows that fail.
        if (SharedWindowFailed()) return nullptr;
        shared = new CPopupBrowser;
        if (!shared->Create(nullptr)) {
            // A window that could not be made has taken its object along (PostNcDestroy clears
            // the pointer); one left without its browser goes the same way now.
            if (shared) shared->DestroyWindow();
            shared = nullptr;
            SharedWindowFailed() = true;
            return nullptr;
        }
    }
    // A pointer whose window has gone answers NULL here without being cleared; PostNcDestroy
    // normally clears it.
    return shared->IsWindow() ? shared : nullptr;
}

void CPopupBrowser::DestroyShared() {
    CPopupBrowser*& shared = SharedWindow();
    CPopupBrowser* going = shared;
    // The slot is cleared before destroying, so PostNcDestroy no longer matches it and later calls
    // see no window.
    shared = nullptr;
    SharedWindowFailed() = false;
    if (!going) return;
    // An object without a window never reaches PostNcDestroy, so in that case it is deleted
    // directly.
    if (going->IsWindow())
        going->DestroyWindow();   // the object goes with its window
    else
        delete going;
}

CPopupBrowser::CPopupBrowser() : m_browser(nullptr), m_icon(nullptr) {
    // The application icon is optional; without the host object, no icon is set on the window.
    if (IMIVWinApp* app = static_cast<IMIVWinApp*>(HostGetObject("MIVWinApp", ""))) m_icon = app->GetAppIcon();
}

int CPopupBrowser::Create(CWnd*) {
    if (!CreateEx(0, MIV_SYNC_WINDOW_NAME, "", WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 780, 480, nullptr,
                  nullptr))
        return 0;
    if (m_icon) {
        SetIcon(m_icon, TRUE);
        SetIcon(m_icon, FALSE);
    }
    CenterWindow();
    // This frame receives the browser's events through SetWebEvent, and page title changes arrive
    // at OnTitleChange.
    m_browser = new CModelessPopupBrowser(0x40005);
    m_browser->SetWebEvent(this);
    RECT client;
    GetClientRect(&client);
    // On failure Create answers 0 while the frame window remains; GetShared then destroys it.
    if (!m_browser->CreateBrowser(WS_CHILD | WS_VISIBLE, client, this, 100)) {
        m_browser = nullptr;   // gone with its failed window (PostNcDestroy)
        return 0;
    }
    return 1;
}

void CPopupBrowser::Navigate(const char* url) {
    if (m_browser && m_browser->IsWindow()) m_browser->Navigate2(url);
}

void CPopupBrowser::OnTitleChange(const char* title) {
    if (title && IsWindow()) SetWindowText(title);
}

// Closing only hides the window, so the shared window and its page stay for the next link.
void CPopupBrowser::OnClose() { ShowWindow(SW_HIDE); }

void CPopupBrowser::OnDestroy() {
    // m_browser is cleared so nothing reaches the child after it deletes itself in PostNcDestroy.
    if (m_browser && m_browser->IsWindow()) m_browser->DestroyWindow();
    m_browser = nullptr;
    CWnd::OnDestroy();
}

void CPopupBrowser::PostNcDestroy() {
    // The shared slot is cleared only while it still points here, so a window already taken out of
    // the slot by DestroyShared leaves a newer one alone.
    if (SharedWindow() == this) SharedWindow() = nullptr;
    delete this;
}

// ---------------------------------------------------------------- CModelPopupBrowser

CModelPopupBrowser::CModelPopupBrowser(bool disableParent, CWnd* parent)
    : CDialog(IDD_POPUP_BROWSER, parent),
      m_disableParent(disableParent),
      m_ticks(0),
      m_browser(new CModelessPopupBrowser()),
      m_skinnedWindow(nullptr),
      m_owner(nullptr),
      m_running(false) {}

CModelPopupBrowser::~CModelPopupBrowser() {
    // A browser whose window was never made is still ours.
    if (m_browser && !m_browser->IsWindow()) delete m_browser;
}

int CModelPopupBrowser::SetUrl(const char* url) {
    if (m_browser) m_browser->SetUrl(url);
    // The dialog keeps its own copy of the address, and OnInitDialog navigates to it once the
    // browser exists.
    m_url = url;
    return 0;
}

INT_PTR CModelPopupBrowser::Open(DWORD, UINT, const RECT&, CWnd*, CWnd* owner) {
    m_owner = owner;
    // m_running tells Release whether DoModal is running and the dialog must be ended first.
    m_running = true;
    INT_PTR result = DoModal();
    m_running = false;
    return result;
}

void CModelPopupBrowser::Release() {
    if (m_running && IsWindow()) EndDialog(IDCANCEL);
    delete this;
}

BOOL CModelPopupBrowser::OnInitDialog() {
    BOOL answer = CDialog::OnInitDialog();
    if (IMIVGLobalConfig* config = static_cast<IMIVGLobalConfig*>(HostGetObject("MIVGlobalConfig", ""))) {
        // The caption from the dialog template passes through the global config's Replace before
        // it is shown.
        SetWindowText(config->Replace(GetWindowText()));
    }
    CenterWindow();
    SkinSE_SubclassWindow(m_hWnd, "popup_dlg");
    // The handle is kept so OnDestroy removes the skin from exactly the window that was skinned.
    m_skinnedWindow = m_hWnd;
    RECT client;
    GetClientRect(&client);
    if (m_browser) {
        // The dialog is both parent and owner, so page results arrive at WindowProc as
        // WMU_POPUP_RESULT.
        if (m_browser->Open(WS_CHILD | WS_VISIBLE, 1000, client, this, this))
            m_browser->Navigate2(m_url);
        else
            m_browser = nullptr;   // gone with its failed window (PostNcDestroy)
    }
    if (m_disableParent) SetTimer(kDisableTimer, 200);
    return answer;
}

LRESULT CModelPopupBrowser::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WMU_POPUP_RESULT) {
        if (m_owner && m_owner->IsWindow()) m_owner->SendMessage(WMU_POPUP_RESULT, wParam, lParam);
        // The result is relayed before the dialog ends; kind 1 with a nonzero value ends with IDOK
        // and with 0 ends with IDCANCEL, so for example result 3 gives IDOK.
        if (wParam == 1) EndDialog(lParam != 0 ? IDOK : IDCANCEL);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CModelPopupBrowser::OnTimer(UINT_PTR id) {
    if (id != kDisableTimer) {
        CDialog::OnTimer(id);
        return;
    }
    HWND parent = ::GetParent(m_hWnd);
    // The parent is disabled again on every tick if it has become enabled during the modal loop.
    if (parent && ::IsWindowEnabled(parent)) ::EnableWindow(parent, FALSE);
    // At 200 ms a tick, 20 ticks stop the timer after about 4 seconds.
    if (++m_ticks >= 20) KillTimer(kDisableTimer);
}

void CModelPopupBrowser::OnSize(UINT type, int width, int height) {
    CDialog::OnSize(type, width, height);
    if (m_browser && m_browser->IsWindow()) {
        // On every new size, the browser fills the dialog's client area from position 0,0.
        m_browser->MoveWindow(0, 0, width, height, TRUE);
        m_browser->Invalidate();
    }
}

void CModelPopupBrowser::OnDestroy() {
    if (m_disableParent) KillTimer(kDisableTimer);
    if (m_browser) {
        // The pointer is cleared first so OnSize and the destructor cannot reach a browser that
        // deletes itself in PostNcDestroy.
        CModelessPopupBrowser* browser = m_browser;
        m_browser = nullptr;
        if (browser->IsWindow())
            browser->DestroyWindow();
        else
            delete browser;
    }
    if (m_skinnedWindow && ::IsWindow(m_skinnedWindow)) SkinSE_UnsubclassWindow(m_skinnedWindow);
    m_skinnedWindow = nullptr;
    CDialog::OnDestroy();
}

// ---------------------------------------------------------------- pop-up page table

int LoadPopupPageConfig() {
    std::lock_guard<std::mutex> hold(g_tableLock);
    std::map<int, PopupPageInfo>& table = PageTable();
    // A table that is already loaded is kept; ResetPopupPageConfig empties it so the next call
    // reloads it.
    if (!table.empty()) return 0;
    TSecrityConfigReader reader;
    CString path;
    path.Format("%sconfig\\WebPagecfg.xml", GetAppFolder().GetString());
    if (!reader.LoadConfigFile(path)) return -1;
    const TiXmlElement* root = reader.FirstChildElement();
    if (!root) return -1;
    const TiXmlElement* config = root->FirstChildElement("config");
    // -1 means the file or its root could not be read; -2 means there is no config element, or no
    // page under it.
    if (!config) return -2;
    for (const TiXmlElement* page = config->FirstChildElement("page"); page; page = page->NextSiblingElement()) {
        PopupPageInfo info;
        memset(&info, 0, sizeof(info));
        const char* type = page->Attribute("type");
        const char* url = page->Attribute("url");
        // A missing or non-numeric type reads as 0 through atoi; for example, type="abc" is filed
        // under 0.
        info.type = atoi(type ? type : "");
        lstrcpynA(info.url, url ? url : "", sizeof(info.url));
        table.insert(std::make_pair(info.type, info));   // the first record of a type counts
    }
    return table.empty() ? -2 : 0;
}

void ResetPopupPageConfig() {
    std::lock_guard<std::mutex> hold(g_tableLock);
    PageTable().clear();
}

CString PopupPageUrl(int type) {
    std::lock_guard<std::mutex> hold(g_tableLock);
    auto found = PageTable().find(type);
    // The address is copied out while the lock is held, so later changes to the table do not
    // affect the answer.
    return found == PageTable().end() ? CString() : CString(found->second.url);
}

IPopupBrowser* CreatePopupBrowser(int type) {
    if (LoadPopupPageConfig() != 0) return nullptr;
    bool listed;
    {
        std::lock_guard<std::mutex> hold(g_tableLock);
        listed = PageTable().count(type) != 0;
    }
    // Only type 1 is built here, even when other types are listed; any other type answers NULL.
    if (!listed || type != 1) return nullptr;
    CModelPopupBrowser* popup = new CModelPopupBrowser(true, nullptr);
    // The address is looked up again under the lock, and it comes back as empty text if the table
    // was reset after the check.
    popup->SetUrl(PopupPageUrl(type));
    return popup;
}
