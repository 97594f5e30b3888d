/*
 * Combo box of account entries that keeps each entry twice in parallel arrays, once as given and
 * once with the account part masked, and fills its list from one or the other. The account part of
 * the selected entry is handed to the embedded edit m_edit as its real text. m_nCurSel tracks the
 * selection and m_bTextReady tells whether that hand-over is done. The parent is asked to reflect
 * CBN_DROPDOWN, and the drop-down list's procedure is replaced by ListProc, which reaches the
 * dropped combo through s_pDropDownCombo and picks items on click.
 */
#include "wexgrid/SecureEdit.h"

#include "MaskedText.h"
#include "NotifyReflector.h"

#include <windowsx.h>
#undef SubclassWindow

// These are shared by every instance: one dropped combo at a time and one saved list procedure.
CSecretComBox* CSecretComBox::s_pDropDownCombo = nullptr;
WNDPROC CSecretComBox::s_pfnListProc = nullptr;

namespace {
// The account part of an entry: what follows its first '-', all of it without one.
CString AccountOf(const CString& entry) {
    int dash = entry.Find('-');
    return dash < 0 ? entry : entry.Mid(dash + 1);
}
}  // namespace

IMPLEMENT_DYNAMIC(CSecretComBox, CComboBox)

CSecretComBox::CSecretComBox()
    : m_bListClicked(0), m_bTextReady(0), m_nCurSel(-1), m_hListBox(nullptr), m_bReflecting(FALSE) {
    m_edit.SetCharFilter(3);
    m_edit.SetUsed(0);
    m_edit.SetShowCount(2);
}

CSecretComBox::~CSecretComBox() {
    // This keeps ListProc from reaching this object after it is gone.
    if (s_pDropDownCombo == this) s_pDropDownCombo = nullptr;
    for (int i = 0; i < m_arrRealText.GetSize(); ++i) WipeText(m_arrRealText[i]);
    WipeText(m_strAccount);
}

int CSecretComBox::AddString(const char* text) {
    CString real(text);
    m_arrRealText.Add(real);
    int dash = real.Find('-');
    CString tail = dash < 0 ? real : real.Mid(dash + 1);
    // Example: "Bank-123456" has tail "123456", masked to "****56" and shown as "Bank-****56";
    // tails under 3 characters stay clear.
    if (tail.GetLength() >= 3) tail = CString('*', tail.GetLength() - 2) + tail.Right(2);
    CString shown = (dash < 0 ? CString() : real.Left(dash + 1)) + tail;
    m_arrShowText.Add(shown);
    // While masking is on the list shows the masked entry, as SetHide does for the others.
    int index = CComboBox::AddString(m_edit.GetUsed() ? shown : real);
    WipeText(real);
    WipeText(tail);
    return index;
}

void CSecretComBox::SetHide(int hide) {
    // The list is emptied from the end and refilled from the chosen array; m_nCurSel is left as it
    // is.
    for (int i = GetCount() - 1; i >= 0; --i) DeleteString(static_cast<UINT>(i));
    CStringArray& texts = hide ? m_arrShowText : m_arrRealText;
    for (int i = 0; i < texts.GetSize(); ++i) CComboBox::AddString(texts[i]);
    m_edit.SetUsed(hide);
    if (m_edit.m_hWnd) m_edit.OnShow();
}

int CSecretComBox::SetCurSel(int index) {
    m_nCurSel = index;
    m_bTextReady = 0;
    return CComboBox::SetCurSel(index);
}

int CSecretComBox::GetNextSel(int delta) {
    // A positive delta moves towards index 0 and the result is clamped; for example, index 0 with
    // delta 1 stays 0, and an empty list gives -1.
    int index = m_nCurSel - delta;
    if (index < 0) index = 0;
    int count = GetCount();
    if (index >= count) index = count - 1;
    return index;
}

int CSecretComBox::RecalcText() {
    // Returns 1 only when it handed a new account over, which callers take as a sign to repaint
    // the edit.
    if (m_bTextReady) return 0;
    CString account;
    if (m_nCurSel >= 0 && m_nCurSel < GetCount() && m_nCurSel < m_arrRealText.GetSize())
        account = AccountOf(m_arrRealText[m_nCurSel]);
    WipeText(m_strAccount);
    m_strAccount = account;
    m_edit.SetRealText(account);
    WipeText(account);
    m_bTextReady = 1;
    return 1;
}

void CSecretComBox::ShowText() {
    RecalcText();
    // Without the edit window the hand-over is undone, so OnCtlColor repeats it once the edit
    // exists.
    if (m_edit.m_hWnd)
        m_edit.OnShow();
    else
        m_bTextReady = 0;
}

CString CSecretComBox::GetEditText() const { return m_edit.m_hWnd ? m_edit.GetRealText() : CString(); }

void CSecretComBox::ResetContent() {
    for (int i = 0; i < m_arrRealText.GetSize(); ++i) WipeText(m_arrRealText[i]);
    m_arrRealText.RemoveAll();
    m_arrShowText.RemoveAll();
    m_edit.SetRealText("");
    WipeText(m_strAccount);
    m_nCurSel = -1;
    CComboBox::ResetContent();
}

// Unlike ResetContent, this leaves m_edit's real text and m_strAccount as they are.
void CSecretComBox::RemoveAllItem() {
    for (int i = 0; i < m_arrRealText.GetSize(); ++i) WipeText(m_arrRealText[i]);
    m_arrRealText.RemoveAll();
    m_arrShowText.RemoveAll();
    m_nCurSel = -1;
    for (int i = GetCount() - 1; i >= 0; --i) DeleteString(static_cast<UINT>(i));
}

void CSecretComBox::SelectByStep(int delta) {
    int index = GetNextSel(delta);
    m_nCurSel = index;
    m_bTextReady = 0;
    CComboBox::SetCurSel(index);
    RecalcText();
    if (m_edit.m_hWnd)
        m_edit.OnShow();
    else
        m_bTextReady = 0;
    Invalidate(FALSE);
}

BOOL CSecretComBox::PreTranslateMessage(MSG* msg) {
    // Up and down are caught for the combo and its child edit before dialog navigation, and they
    // are handled by the combo's WindowProc.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN) &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(msg);
}

LRESULT CSecretComBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Reflection is requested on every message until it succeeds, since it fails while the combo
    // has no parent.
    if (!m_bReflecting) m_bReflecting = ReflectNotifications(m_hWnd, FALSE, {CBN_DROPDOWN});
    switch (message) {
    case WM_MOUSEWHEEL: {
        HWND focus = ::GetFocus();
        if (focus != m_hWnd && (!m_edit.m_hWnd || focus != m_edit.m_hWnd)) break;
        // One notch is 120, so -240 gives delta -2, two entries down; this applies only while the
        // combo or its edit has focus.
        SelectByStep(static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA);
        return 0;
    }
    case WM_KEYDOWN:
        // Every key-down stops here; keys other than up and down give delta 0 and show the current
        // entry again.
        SelectByStep(wParam == VK_UP ? 1 : (wParam == VK_DOWN ? -1 : 0));
        return 0;
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<LRESULT>(OnCtlColorListBox(wParam, reinterpret_cast<HWND>(lParam)));
    case WM_REFLECT_COMMAND:
        if (HIWORD(wParam) == CBN_DROPDOWN) OnDropDown();
        return 0;
    default: break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

HBRUSH CSecretComBox::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    if (kind == CTLCOLOR_EDIT) {
        // The combo's edit is found and subclassed on its first colour request.
        if (!m_edit.m_hWnd && control && control->m_hWnd) m_edit.SubclassWindow(control->m_hWnd);
        // A selection made without ShowText is handed over at the next repaint of the edit.
        if (m_edit.m_hWnd && RecalcText() == 1) m_edit.OnShow();
    }
    return CComboBox::OnCtlColor(dc, control, kind);
}

HBRUSH CSecretComBox::OnCtlColorListBox(WPARAM, HWND list) {
    if (!m_hListBox && list && list != m_hWnd) {
        m_hListBox = list;
        WNDPROC previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(list, GWLP_WNDPROC));
        // The saved procedure is never replaced by ListProc itself, so a list already subclassed
        // does not call itself.
        if (previous != &CSecretComBox::ListProc) s_pfnListProc = previous;
        ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSecretComBox::ListProc));
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CSecretComBox::OnDropDown() {
    // The first drop-down posts a key-down with code 0, which WindowProc turns into
    // SelectByStep(0).
    if (!s_pDropDownCombo) PostMessage(WM_KEYDOWN, 0, 0);
    m_bListClicked = 0;
    s_pDropDownCombo = this;
}

void CSecretComBox::OnDestroy() {
    if (m_edit.m_hWnd) m_edit.UnsubclassWindow();
    // The list procedure must not reach a combo box that is gone.
    if (s_pDropDownCombo == this) s_pDropDownCombo = nullptr;
    StopReflecting(m_hWnd);
    m_bReflecting = FALSE;
    CComboBox::OnDestroy();
}

LRESULT CALLBACK CSecretComBox::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = s_pfnListProc;
    auto passOn = [&]() -> LRESULT {
        return previous ? ::CallWindowProcA(previous, list, message, wParam, lParam)
                        : ::DefWindowProcA(list, message, wParam, lParam);
    };
    CSecretComBox* combo = s_pDropDownCombo;
    if (!combo) return passOn();
    try {
        switch (message) {
        // The list reports no selection to any caller.
        case LB_GETCURSEL: return -1;
        case WM_LBUTTONDOWN: {
            combo->m_bListClicked = 0;
            POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client = {};
            ::GetClientRect(list, &client);
            if (::PtInRect(&client, point)) {
                combo->m_bListClicked = 1;
                int height = static_cast<int>(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
                int top = static_cast<int>(::SendMessageA(list, LB_GETTOPINDEX, 0, 0));
                // The row comes from the click's height; for example, item height 16, top index 3
                // and y 40 give index 5, and the item's rectangle confirms it.
                int index = top + (height > 0 ? point.y / height : 0);
                RECT item = {};
                if (::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(&item)) != LB_ERR &&
                    ::PtInRect(&item, point)) {
                    combo->SetCurSel(index);
                    combo->ShowText();
                    ::InvalidateRect(list, &item, TRUE);
                    HWND parent = ::GetParent(combo->m_hWnd);
                    // The parent gets CBN_SELCHANGE, as for a normal selection.
                    if (parent)
                        ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE),
                                       reinterpret_cast<LPARAM>(combo->m_hWnd));
                }
            }
            return passOn();
        }
        case WM_LBUTTONUP:
            // The button-up after a click inside the list sends the combo WM_KILLFOCUS and is kept
            // from the list.
            if (combo->m_bListClicked) combo->SendMessage(WM_KILLFOCUS, 0, 0);
            return 0;
        default: break;
        }
    } catch (...) {
        return 0;
    }
    return passOn();
}
