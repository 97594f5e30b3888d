/*
 * A property sheet that lists its pages in a tree on the left and shows the chosen page in a frame
 * on the right, above OK, Cancel and, when m_bApplyButton is set, an apply button. MakeWindow
 * builds the fixed 560 by 380 client area and its children, then OnInitDialog creates each page,
 * lists it in the tree and shows the first. Tree selection changes reach SetActivePage through
 * OnNotify, and the pages' PSM_CHANGED and PSM_UNCHANGED messages enable the apply button while
 * any page is modified. DoModal runs its own message loop until EndDialog clears m_modal, then
 * destroys the window.
 */
#include "wexgrid/TreePropSheet.h"

#include "../frame/SkinEngine.h"

#include <commctrl.h>
#include <prsht.h>

namespace {
const int kWidth = 560;
const int kHeight = 380;
// Client coordinates; a page fills kFrame less 4 pixels on each side, so 172,12 to 548,326, which
// is 376 by 314.
const RECT kTree = {8, 8, 160, 330};
const RECT kFrame = {168, 8, 552, 330};
// The buttons from the right edge: Apply (when there is one), Cancel, OK.
const RECT kLastButton = {464, 340, 544, 366};
// The button width of 80 (464 to 544) plus an 8 pixel gap.
const int kButtonPitch = 88;

// Slot n is the rightmost slot moved n pitches left: slot 2 runs from 464 - 176 = 288 to 368.
RECT ButtonSlot(int fromRight) {
    RECT slot = kLastButton;
    ::OffsetRect(&slot, -kButtonPitch * fromRight, 0);
    return slot;
}
}  // namespace

CPropertyPage::CPropertyPage(UINT templateId, const char* caption)
    : CDialog(templateId), m_strCaption(caption), m_bModified(FALSE) {}

// A page whose override returns FALSE stops ApplyPages there, and that page is shown and selected.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// The flag is stored before the message goes out, because the sheet rebuilds the apply button's
// state from every page's IsModified; a page without a window only stores it.
void CPropertyPage::SetModified(BOOL changed) {
    m_bModified = changed;
    HWND sheet = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (sheet) ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

CTreePropSheet::CTreePropSheet(const char* caption, CWnd* parent)
    : m_strCaption(caption), m_pParentWnd(parent), m_nActive(-1), m_modal(false), m_result(-1),
      m_bApplyButton(FALSE) {}

CTreePropSheet::~CTreePropSheet() {
    if (m_hWnd) DestroyWindow();
}

// Null pages are ignored. The sheet only keeps the pointer, so a page must live as long as the
// sheet's window.
void CTreePropSheet::AddPage(CPropertyPage* page) {
    if (page) m_pages.Add(page);
}

CPropertyPage* CTreePropSheet::GetPage(int index) const {
    return index >= 0 && index < m_pages.GetSize() ? m_pages[index] : nullptr;
}

// A second call while the window exists fails. AdjustWindowRectEx turns the fixed client size into
// the outer size for this style, so the hard-coded child rectangles fit.
BOOL CTreePropSheet::MakeWindow(CWnd* parent, DWORD style) {
    if (m_hWnd) return FALSE;
    if (parent) m_pParentWnd = parent;
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RECT outer = {0, 0, kWidth, kHeight};
    ::AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    if (!CreateEx(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, cls, m_strCaption, style, CW_USEDEFAULT, CW_USEDEFAULT,
                  outer.right - outer.left, outer.bottom - outer.top, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr,
                  nullptr))
        return FALSE;
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // Every child gets the stock GUI font, and its id travels in the HMENU argument, as Windows
    // expects for child windows.
    auto child = [&](const char* cls, const char* text, DWORD childStyle, const RECT& r, int id) {
        HWND window = ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | childStyle, r.left, r.top,
                                        r.right - r.left, r.bottom - r.top, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        if (window) ::SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return window;
    };
    child(WC_TREEVIEWA, "", WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_HASLINES, kTree, IDC_PAGE_TREE);
    child("STATIC", "", SS_ETCHEDFRAME, kFrame, IDC_PAGE_FRAME);
    // With an apply button: OK in slot 2 (288 to 368), Cancel in slot 1 (376 to 456), Apply in
    // slot 0. Without one, OK and Cancel move one slot right.
    int slots = m_bApplyButton ? 2 : 1;
    child("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, ButtonSlot(slots), IDOK);
    child("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, ButtonSlot(slots - 1), IDCANCEL);
    if (m_bApplyButton) {
        // Nothing to apply until a page changes.
        HWND apply = child("BUTTON", "应用", WS_TABSTOP | BS_PUSHBUTTON, ButtonSlot(0), ID_APPLY_NOW);
        if (apply) ::EnableWindow(apply, FALSE);
    }
    // Called directly because the window comes from CreateEx rather than a dialog template, so no
    // WM_INITDIALOG arrives.
    OnInitDialog();
    return TRUE;
}

BOOL CTreePropSheet::Create(CWnd* parent) { return MakeWindow(parent, WS_POPUP | WS_CAPTION | WS_SYSMENU); }

BOOL CTreePropSheet::OnInitDialog() {
    // The pages, each listed in the tree, the first one shown.
    HWND tree = ::GetDlgItem(m_hWnd, IDC_PAGE_TREE);
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        CPropertyPage* page = m_pages[i];
        // A page whose Create fails is still listed, but SetActivePage refuses it.
        if (!page->m_hWnd) page->Create(page->m_nIDTemplate, this);
        if (page->m_hWnd) {
            RECT area = kFrame;
            ::InflateRect(&area, -4, -4);
            ::SetWindowPos(page->m_hWnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        }
        if (page->m_strCaption.IsEmpty() && page->m_hWnd) page->m_strCaption = page->GetWindowText();
        TVINSERTSTRUCTA item = {};
        item.hParent = TVI_ROOT;
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT | TVIF_PARAM;
        item.item.pszText = const_cast<char*>(page->m_strCaption.GetString());
        // The page index is stored in the item so that OnNotify and SelectTreeItem can map items
        // back to pages.
        item.item.lParam = static_cast<LPARAM>(i);
        ::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    SetActivePage(0);

    // This system's look: Chinese captions whatever the pages set, and the skin.
    if (::GetDlgItem(m_hWnd, IDOK)) SetDlgItemText(IDOK, "确定");
    if (::GetDlgItem(m_hWnd, IDCANCEL)) SetDlgItemText(IDCANCEL, "取消");
    if (HWND frame = ::GetDlgItem(m_hWnd, IDC_PAGE_FRAME)) SkinSubclassWindow(frame, "sysdlg");
    LoadSkin();
    return TRUE;
}

void CTreePropSheet::LoadSkin() {
    if (!m_hWnd) return;
    SkinSubclassWindow(m_hWnd, "sysdlg");
    // The apply id is always in the list; GetDlgItem returns null when there is no such button,
    // and it is skipped.
    for (int id : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW)})
        if (HWND button = ::GetDlgItem(m_hWnd, id)) SkinSubclassWindow(button, "button");
}

// An out-of-range or windowless index returns FALSE and leaves the current page shown. Picking the
// current page again only shows it again.
BOOL CTreePropSheet::SetActivePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page || !page->m_hWnd) return FALSE;
    if (CPropertyPage* current = GetPage(m_nActive))
        if (current->m_hWnd && current != page) current->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    m_nActive = index;
    return TRUE;
}

void CTreePropSheet::SelectTreeItem(int index) {
    HWND tree = ::GetDlgItem(m_hWnd, IDC_PAGE_TREE);
    if (!tree) return;
    // Walks only the root level, where OnInitDialog inserts every item.
    HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    while (item) {
        TVITEMA data = {};
        data.mask = TVIF_PARAM;
        data.hItem = item;
        if (::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data)) && data.lParam == index) {
            // The tree's change notice shows the same page again, which changes nothing.
            ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            return;
        }
        item = reinterpret_cast<HTREEITEM>(
            ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    }
}

INT_PTR CTreePropSheet::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!MakeWindow(m_pParentWnd, WS_POPUP | WS_CAPTION | WS_SYSMENU)) return -1;
    // The owner is re-enabled afterwards only if this call disabled it.
    bool ownerDisabled = owner && ::IsWindowEnabled(owner);
    if (ownerDisabled) ::EnableWindow(owner, FALSE);
    ShowWindow(SW_SHOWNORMAL);
    m_modal = true;
    m_result = -1;
    MSG msg;
    while (m_modal && m_hWnd) {
        // On WM_QUIT (0) or an error (-1), the quit is posted again so that the outer loop ends as
        // well. m_result stays -1 unless EndDialog ran.
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    m_modal = false;
    if (ownerDisabled) ::EnableWindow(owner, TRUE);
    // The window is destroyed here, so a later DoModal builds a fresh one through MakeWindow.
    if (m_hWnd) DestroyWindow();
    return m_result;
}

// Only hides the window: the modal loop ends on m_modal. After Create, the window lives on,
// hidden, until it is destroyed.
void CTreePropSheet::EndDialog(int result) {
    m_result = result;
    m_modal = false;
    if (m_hWnd) ShowWindow(SW_HIDE);
}

BOOL CTreePropSheet::PreTranslateMessage(MSG* msg) {
    // Messages for other windows are not filtered, so they dispatch normally. IsDialogMessage
    // turns Enter and Esc into WM_COMMAND IDOK or IDCANCEL with a zero high word, which equals
    // BN_CLICKED, so OnCommand handles them as clicks.
    if (!m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

// Windowless pages are skipped. Pages before a failing one stay applied, and each
// SetModified(FALSE) sends PSM_UNCHANGED, which refreshes the apply button.
BOOL CTreePropSheet::ApplyPages() {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page->m_hWnd) continue;
        if (!page->OnApply()) {
            SetActivePage(static_cast<int>(i));
            SelectTreeItem(static_cast<int>(i));
            return FALSE;
        }
        page->SetModified(FALSE);
    }
    return TRUE;
}

void CTreePropSheet::CancelPages() {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (m_pages[i]->m_hWnd) m_pages[i]->OnCancel();
}

BOOL CTreePropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDOK:
            // The sheet stays open while any page refuses to apply.
            if (ApplyPages()) EndDialog(IDOK);
            return TRUE;
        case IDCANCEL:
            CancelPages();
            EndDialog(IDCANCEL);
            return TRUE;
        case ID_APPLY_NOW:
            ApplyPages();
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CTreePropSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is rebuilt from all pages rather than from the sender, so one page going unchanged
    // leaves Apply enabled while another is still modified.
    if (message == PSM_CHANGED || message == PSM_UNCHANGED) {
        bool modified = false;
        for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) modified = modified || m_pages[i]->IsModified();
        if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, modified);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CTreePropSheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_PAGE_TREE && header->code == TVN_SELCHANGEDA) {
        const NMTREEVIEWA* change = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        SetActivePage(static_cast<int>(change->itemNew.lParam));
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// The caption's close box behaves as Cancel.
void CTreePropSheet::OnClose() {
    CancelPages();
    EndDialog(IDCANCEL);
}
