/*
 * Two cell editors, an edit box and a combo box, are created as children of the grid over a cell.
 * Each constructor fills in the cell's text and takes focus. The window procedure ends the edit on
 * loss of focus or on an ending key, and records that key in m_nLastKey. EndEdit sends the grid
 * one GVN_ENDLABELEDIT through NotifyEndEdit and then destroys the window, which deletes the
 * object in PostNcDestroy. m_bEnding keeps EndEdit to a single run even if it is re-entered, for
 * example by the focus loss that destroying a focused window brings.
 */
#include "InPlaceEdit.h"

void NotifyEndEdit(CWnd* editor, int row, int col, const CString& text, UINT lastKey) {
    HWND grid = ::GetParent(editor->m_hWnd);
    if (!grid) return;
    GV_ENDEDIT info = {};
    info.hdr.hwndFrom = editor->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(editor->GetDlgCtrlID());
    info.hdr.code = GVN_ENDLABELEDIT;
    info.row = row;
    info.col = col;
    // The text pointer aims into the caller's CString and stays valid only because SendMessageA
    // delivers the notification synchronously.
    info.text = text.GetString();
    info.lastKey = lastKey;
    ::SendMessageA(grid, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

CInPlaceEdit::CInPlaceEdit(CWnd* grid, const CRect& rect, DWORD style, UINT id, int row, int col,
                           const CString& text, UINT firstChar)
    : m_nRow(row), m_nCol(col), m_nLastKey(0), m_bExitOnArrows(firstChar != VK_LBUTTON), m_bEnding(FALSE) {
    DWORD editStyle = WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style;
    if (!CreateEx(0, "EDIT", "", editStyle, rect, grid, id)) return;
    SetFont(grid->GetFont());
    SetWindowText(text);
    SetFocus();
    // A printable first key, such as 'A', replaces the text with that one character and puts the
    // caret after it. Otherwise all text is selected, so typing overwrites it.
    if (firstChar >= 0x20 && firstChar != VK_LBUTTON) {
        char typed[2] = {static_cast<char>(firstChar), 0};
        SetWindowText(typed);
        SetSel(1, 1);
    } else {
        SetSel(0, -1);
    }
}

void CInPlaceEdit::EndEdit() {
    if (m_bEnding || !m_hWnd) return;
    m_bEnding = TRUE;
    CString text = GetWindowText();
    CWnd* self = this;
    NotifyEndEdit(self, m_nRow, m_nCol, text, m_nLastKey);
    DestroyWindow();   // deletes this object
}

LRESULT CInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Asking for all keys keeps dialog navigation from taking Return, Escape and Tab before
    // WM_KEYDOWN sees them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KILLFOCUS:
        // The edit control handles its focus loss before EndEdit destroys the window.
        CEdit::WindowProc(message, wParam, lParam);
        EndEdit();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB ||
            (m_bExitOnArrows && (wParam == VK_UP || wParam == VK_DOWN))) {
            // The key is stored before EndEdit so the notification carries it. An edit ended by
            // focus loss reports 0.
            m_nLastKey = static_cast<UINT>(wParam);
            EndEdit();
            return 0;
        }
        break;
    case WM_CHAR:
        // The matching WM_CHAR is swallowed so these keys insert no character into the edit.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

CInPlaceList::CInPlaceList(CWnd* grid, CRect rect, DWORD style, UINT id, int row, int col, const CStringArray& items,
                           const CString& text)
    : m_nRow(row), m_nCol(col), m_nLastKey(0), m_bEnding(FALSE) {
    // For a combo box the window height includes the drop-down list: a 20-pixel cell gets 160
    // pixels.
    rect.bottom = rect.top + rect.Height() * 8;   // room for the list
    if (!CreateEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | style, rect, grid, id))
        return;
    SetFont(grid->GetFont());
    for (INT_PTR i = 0; i < items.GetSize(); ++i) AddString(items[i]);
    int found = FindStringExact(-1, text);
    // Text that matches no item exactly is put into the edit field instead of selecting an item.
    if (found >= 0) SetCurSel(found); else SetWindowText(text);
    SetFocus();
}

void CInPlaceList::EndEdit() {
    if (m_bEnding || !m_hWnd) return;
    m_bEnding = TRUE;
    CString text;
    int selected = GetCurSel();
    // The selected item's text wins, and typed text is used only when nothing is selected.
    if (selected >= 0) GetLBText(selected, text); else text = GetWindowText();
    NotifyEndEdit(this, m_nRow, m_nCol, text, m_nLastKey);
    DestroyWindow();
}

LRESULT CInPlaceList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KILLFOCUS: {
        LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        HWND next = reinterpret_cast<HWND>(wParam);
        // wParam is the window gaining focus. Focus that moves into one of the combo's own
        // children, such as its edit field, does not end the edit.
        if (!next || !::IsChild(m_hWnd, next)) EndEdit();
        return result;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) {
            m_nLastKey = static_cast<UINT>(wParam);
            EndEdit();
            return 0;
        }
        break;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
