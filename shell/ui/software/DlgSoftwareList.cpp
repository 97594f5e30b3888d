/*
 * Shows the drop-down list of installed programs. ShowSoftwareListUnder makes one modeless
 * CDlgSoftwareList, kept in SharedList, then reloads its catalogue and places it by the button.
 * The page's script calls EntranceSoftware, which pushes the entries back through showSoftware or
 * showEmpty, and OpenSoftware, which starts the software manager for an id. The list hides itself
 * when it loses activation or loses focus to a window outside it, and only DestroySoftwareList
 * destroys it.
 */
#include "DlgSoftwareList.h"

#include <io.h>

#include "LogClient.h"
#include "SkinEngine.h"
#include "SoftwareResources.h"
#include "shell/common/AppFolders.h"

namespace {

DWORD WINAPI HiddenUpgradeThread(LPVOID parameter) {
    // The program id travels inside the thread parameter itself, so nothing has to outlive the
    // creating call.
    StartHiddenUpgrade(static_cast<int>(reinterpret_cast<INT_PTR>(parameter)));
    return 0;
}

CDlgSoftwareList*& SharedList() {
    // A single pointer shared by ShowSoftwareListUnder and DestroySoftwareList; it is null while
    // no list exists.
    static CDlgSoftwareList* list = nullptr;
    return list;
}

}  // namespace

// ---------------------------------------------------------------- page

CSoftwareDHTMLDialog::CSoftwareDHTMLDialog(CDlgSoftwareList* list) : m_list(list) {
    ModifyControlFlags(WCF_EXTERNAL_DISPATCH, 0);
    AddBridgeMethod({"EntranceSoftware", {}, false, [this](const FwDispatchArgs&) {
                         EntranceSoftware();
                         return CString();
                     }});
    AddBridgeMethod({"OpenSoftware", {FW_ARG_UI4}, false, [this](const FwDispatchArgs& a) {
                         OpenSoftware(a.UInt(0));
                         return CString();
                     }});
}

HRESULT CSoftwareDHTMLDialog::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = 20;
    info->dwFlags = 0x84;   // no 3-D border, flat scroll bars
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

void CSoftwareDHTMLDialog::OnNavigateComplete2(const char* url) {
    IDispatch* document = GetHtmlDocument();
    // Rebinding on both events keeps script calls aimed at the document the browser holds now.
    m_script.SetDocument(document);
    if (document) document->Release();
    CWebControl::OnNavigateComplete2(url);
}

void CSoftwareDHTMLDialog::OnDocumentComplete(const char* url) {
    IDispatch* document = GetHtmlDocument();
    m_script.SetDocument(document);
    if (document) document->Release();
    CWebControl::OnDocumentComplete(url);
}

void CSoftwareDHTMLDialog::EntranceSoftware() {
    if (!m_list) return;
    const std::vector<SoftwareEntry>& entries = m_list->GetEntries();
    CString names;
    if (entries.empty()) {
        m_script.CallJScript("showEmpty");
    } else {
        CString resources = SoftwareResourceFolder();
        bool first = true;
        for (const SoftwareEntry& entry : entries) {
            // Entries with id 0 are neither shown nor named, and first is true only for the first
            // entry actually shown: ids 0, 5, 7 give a showSoftware call flagged true for 5 and
            // one flagged false for 7.
            if (entry.id == 0) continue;
            CString id;
            id.Format("%d", entry.id);
            m_script.CallJScript("showSoftware",
                                 {first ? "true" : "false", id, entry.name, SoftwareIconPath(resources, entry.ico)});
            first = false;
            names += entry.name + "\r\n";
        }
    }
    // Without a browser the page's panel lists the programs itself (the page's address means
    // nothing to the customer there).
    if (!GetBrowser()) {
        // The fixed no-software caption appears when the catalogue is empty or all its ids are 0.
        SetPanelCaption(names.IsEmpty() ? CString("没有已安装的软件") : names);
        SetPanelUrl(CString());
    }
}

void CSoftwareDHTMLDialog::OpenSoftware(unsigned int id) {
    if (m_list) m_list->OpenSoftware(static_cast<int>(id));
}

// ---------------------------------------------------------------- list

CDlgSoftwareList::CDlgSoftwareList(CWnd* parent) : CDialog(IDD_SOFTWARE_LIST, parent), m_owner(parent), m_page(nullptr) {}

int CDlgSoftwareList::LoadConfig() {
    int count = ReadSoftwareCatalogue(SoftwareCataloguePath(), m_entries, "CDlgSoftwareList::LoadConfig");
    // The page is refilled when entries were read, or when none were read but the file exists; a
    // missing file or a negative count leaves the page as it was.
    if (count > 0 || (count == 0 && _access(SoftwareCataloguePath(), 0) == 0)) {
        if (m_page) m_page->EntranceSoftware();
    }
    return count;
}

void CDlgSoftwareList::OpenSoftware(int id) { OpenSoftwareManagerFor(id, "CDlgSoftwareList::OpenSoftware"); }

BOOL CDlgSoftwareList::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinSE_SubclassWindow(m_hWnd, "mainframe.software_enter");
    if (!m_page) {
        CSoftwareDHTMLDialog* page = new CSoftwareDHTMLDialog(this);
        RECT rect = {0, 0, 260, 250};
        if (page->CreateBrowser(WS_CHILD, rect, this, IDD_SOFTWARE_PAGE)) {
            m_page = page;
            SkinSE_SubclassWindow(page->GetSafeHwnd(), "dlg.webitem");
            page->ModifyStyle(WS_BORDER, 0);
            page->SetPanelCaption("软件列表");
            page->Navigate2(GetAppFolder() + "webpage\\softwarepage\\software.html");
            page->ShowWindow(SW_SHOWNORMAL);
        }   // a page whose window cannot be made is deleted by its own PostNcDestroy
    }
    return TRUE;
}

void CDlgSoftwareList::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CDialog::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) ShowWindow(SW_HIDE);
}

void CDlgSoftwareList::OnKillFocus(CWnd* next) {
    CDialog::OnKillFocus(next);
    // The focus moving into the list's own page is no reason to close it.
    HWND target = next ? next->GetSafeHwnd() : nullptr;
    if (target && ::IsChild(m_hWnd, target)) return;
    ShowWindow(SW_HIDE);
}

void CDlgSoftwareList::OnSetFocus(CWnd*) { ShowWindow(SW_SHOWNA); }

void CDlgSoftwareList::OnDestroy() {
    m_page = nullptr;   // the page's window goes with this one and takes its object along
    CDialog::OnDestroy();
}

void ShowSoftwareListUnder(CWnd* mainWindow, const RECT& button) {
    CDlgSoftwareList*& list = SharedList();
    if (!list) {
        list = new CDlgSoftwareList(mainWindow);
        // A failed Create deletes the object and leaves the slot empty, so the next click tries
        // again.
        if (!list->Create(IDD_SOFTWARE_LIST, mainWindow)) {
            delete list;
            list = nullptr;
            return;
        }
    }
    list->LoadConfig();
    // The list drops from above the button; a button near the top of the screen drops it below.
    int top = button.top - 225;
    RECT work = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    if (top < work.top) top = button.bottom;
    // The list is 260 wide and starts 231 pixels left of the button, so its right edge lies 29
    // pixels past the button's left edge.
    list->SetWindowPos(nullptr, button.left - 231, top, 260, 220, SWP_SHOWWINDOW);
}

void DestroySoftwareList() {
    CDlgSoftwareList*& list = SharedList();
    if (!list) return;
    CDlgSoftwareList* going = list;
    // The slot is cleared before the window goes; the dialog does not delete itself, hence the
    // explicit delete.
    list = nullptr;
    if (going->IsWindow()) going->DestroyWindow();
    delete going;
}

int CHallUpgradeTask::StartUpgrade(int id, int, int) {
    HANDLE thread = ::CreateThread(nullptr, 0, &HiddenUpgradeThread, reinterpret_cast<LPVOID>(static_cast<INT_PTR>(id)), 0,
                                   nullptr);
    // The handle is closed at once and the thread runs on its own. The result is CloseHandle's
    // answer when the thread started and 0 when it did not; the other two arguments are ignored.
    return thread ? ::CloseHandle(thread) : 0;
}
