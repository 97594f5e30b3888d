/*
 * An edit control that keeps its real text apart from what it shows. With m_bUsed set, the window
 * shows MaskedDisplay of m_strRealText; otherwise it shows the text itself. WindowProc filters
 * typed characters through IsPassed and records in m_nEditStart where each text-changing message
 * began. The reflected EN_UPDATE then reaches OnEnUpdate, which reconciles the shown text with
 * m_strRealText through ApplyShownChange and repaints the masked form.
 */
#include "wexgrid/SecureEdit.h"

#include "MaskedText.h"
#include "NotifyReflector.h"

namespace {
// Messages by which the user changes an edit's text; the selection before each is where the
// change begins.
bool ChangesText(UINT message) {
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL: return true;
    default: return false;
    }
}
}  // namespace

IMPLEMENT_DYNAMIC(CSecureEdit, CEdit)

CSecureEdit::CSecureEdit()
    : m_nCharFilter(1), m_nShowCount(0), m_bUsed(1), m_nEditStart(-1), m_nEditDepth(0), m_bSettingText(FALSE),
      m_bReflecting(FALSE) {}

CSecureEdit::~CSecureEdit() { WipeText(m_strRealText); }

void CSecureEdit::SetRealText(const char* text) {
    WipeText(m_strRealText);
    m_strRealText = text;
}

// Filter 1 passes only digits, 2 digits and ASCII letters while Ctrl is up, and 3 any character
// while Ctrl is up; any other value rejects everything.
int CSecureEdit::IsPassed(unsigned char ch) {
    bool control = ::GetKeyState(VK_CONTROL) < 0;
    bool digit = ch >= '0' && ch <= '9';
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    switch (m_nCharFilter) {
    case 1: return digit ? 1 : 0;
    case 2: return (digit || letter) && !control ? 1 : 0;
    case 3: return !control ? 1 : 0;
    default: return 0;
    }
}

void CSecureEdit::ShowText(const CString& text, int caret) {
    // m_bSettingText makes OnEnUpdate ignore the EN_UPDATE this SetWindowText raises, so a redraw
    // is never taken for a user edit.
    m_bSettingText = TRUE;
    SetWindowText(text);
    m_bSettingText = FALSE;
    SetSel(caret, caret);
}

void CSecureEdit::OnShow() {
    if (!m_hWnd) return;
    CString shown = m_bUsed ? MaskedDisplay(m_strRealText, m_nShowCount) : m_strRealText;
    ShowText(shown, shown.GetLength());
    WipeText(shown);
}

LRESULT CSecureEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_bReflecting) m_bReflecting = ReflectNotifications(m_hWnd, FALSE, {EN_UPDATE});
    if (message == WM_REFLECT_COMMAND) {
        if (HIWORD(wParam) == EN_UPDATE) OnEnUpdate();
        return 0;
    }
    if (message == WM_CHAR) {
        // The typed character's change begins at the selection as it is now.
        int start = 0, end = 0;
        GetSel(start, end);
        // The depth count lets only the outermost text-changing message set m_nEditStart, keeping
        // the first selection start through nested messages; it goes back to -1 when that message
        // returns.
        ++m_nEditDepth;
        if (m_nEditDepth == 1) m_nEditStart = start;
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        if (--m_nEditDepth == 0) m_nEditStart = -1;
        return 0;
    }
    if (!ChangesText(message)) return CEdit::WindowProc(message, wParam, lParam);
    int start = 0, end = 0;
    GetSel(start, end);
    ++m_nEditDepth;
    if (m_nEditDepth == 1) m_nEditStart = start;
    LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (--m_nEditDepth == 0) m_nEditStart = -1;
    return result;
}

void CSecureEdit::OnChar(UINT ch, UINT, UINT) {
    // Character 8 (backspace) always reaches the default handler, whatever the filter.
    if (ch == 8 || IsPassed(static_cast<unsigned char>(ch))) Default();
}

void CSecureEdit::OnRButtonDown(UINT, CPoint) {}

void CSecureEdit::OnEnUpdate() {
    if (m_bSettingText) return;
    CString shown = GetWindowText();
    if (!m_bUsed) {
        WipeText(m_strRealText);
        m_strRealText = shown;
    } else {
        int caret = 0, end = 0;
        GetSel(caret, end);
        // Only when ApplyShownChange returns true is the window redrawn masked, with the caret put
        // back where the edit left it.
        if (ApplyShownChange(m_strRealText, shown, caret, m_nEditStart, m_nShowCount)) {
            CString masked = MaskedDisplay(m_strRealText, m_nShowCount);
            ShowText(masked, caret);
        }
        // The change is carried over; a second update from the same message starts afresh.
        m_nEditStart = -1;
    }
    WipeText(shown);
}

void CSecureEdit::OnDestroy() {
    WipeText(m_strRealText);
    ShowText(CString(), 0);
    StopReflecting(m_hWnd);
    m_bReflecting = FALSE;
    CEdit::OnDestroy();
}
