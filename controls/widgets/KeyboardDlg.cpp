/*
 * An on-screen keyboard dialog that types into a target window by posting WM_CHAR. Its key buttons
 * show the characters KeyboardCharacters yields for the current shift and caps state, rotated by a
 * random start offset chosen at init, and each is disabled when the character filter rejects it.
 * Clicks go through OnCommand: shift and caps toggle and redraw, a character key posts its
 * caption's first character, and backspace posts 8. Nothing is sent while m_pWnd is null or no
 * longer a window.
 */
#include "wexgrid/KeyboardDlg.h"

#include "../frame/SkinEngine.h"
#include "../frame/WexgridApp.h"
#include "KeyboardKeys.h"

#include "fw/Module.h"

IMPLEMENT_DYNAMIC(CKeyboardDlg, CDialog)

CKeyboardDlg::CKeyboardDlg() : CKeyboardDlg(nullptr) {}

CKeyboardDlg::CKeyboardDlg(CWnd* parent)
    : CDialog(IDD, parent), m_pWnd(nullptr), m_strKeys(kKeyString), m_nStartPos(0), m_bCapsLock(0), m_bShift(0),
      m_nCharFilter(0) {}

CKeyboardDlg::~CKeyboardDlg() {
    if (m_hWnd) DestroyWindow();
}

BOOL CKeyboardDlg::Create(CWnd* parent) {
    // The template is the library's own, found in its resource module.
    CResourceScope resources(WexgridResourceHandle());
    return CDialog::Create(IDD, parent);
}

void CKeyboardDlg::DoDataExchange(void*) {}

BOOL CKeyboardDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id = IDC_FIRST_KEY; id <= IDC_LAST_KEY; ++id) SkinSubclassWindow(::GetDlgItem(m_hWnd, id), "small.keyboard.btn");
    SkinSubclassWindow(::GetDlgItem(m_hWnd, IDC_CAPSLOCK), "small.keyboard.btn");
    SkinSubclassWindow(::GetDlgItem(m_hWnd, IDC_SHIFT), "small.keyboard.btn");
    SkinSubclassWindow(::GetDlgItem(m_hWnd, IDC_BACKSPACE), "big.keyboard.btn");
    SkinSubclassWindow(::GetDlgItem(m_hWnd, IDCANCEL), "big.keyboard.btn");
    // The start offset rotates which character each key shows, so the layout differs between
    // openings.
    m_nStartPos = SecureRandomBelow(m_strKeys.GetLength());
    OnShow();
    return TRUE;
}

// Filter 1 passes digits only, 2 digits and ASCII letters, and any other value passes everything.
int CKeyboardDlg::IsPassFilter(char ch) {
    bool digit = ch >= '0' && ch <= '9';
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    switch (m_nCharFilter) {
    case 1: return digit ? 1 : 0;
    case 2: return digit || letter ? 1 : 0;
    default: return 1;
    }
}

void CKeyboardDlg::OnShow() {
    if (!m_hWnd) return;
    CString keys = KeyboardCharacters(m_strKeys, m_bShift, m_bCapsLock);
    int count = keys.GetLength();
    // With no characters the loop never runs, so the modulo below never divides by zero.
    for (int i = 0; i < count; ++i) {
        HWND key = ::GetDlgItem(m_hWnd, IDC_FIRST_KEY + i);
        if (!key) continue;
        // Wraps around the string: with 36 characters and start 30, key 10 shows character 4.
        char caption[2] = {keys[(m_nStartPos + i) % count], 0};
        ::SetWindowTextA(key, caption);
        ::EnableWindow(key, IsPassFilter(caption[0]));
    }
}

BOOL CKeyboardDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // The comma runs the handler and returns TRUE, so CDialog never sees the click.
        if (id == IDC_SHIFT) return OnBtnShiftClicked(), TRUE;
        if (id == IDC_CAPSLOCK) return OnBtnCapsLockClicked(), TRUE;
        if (id == IDC_BACKSPACE) return OnBtnBack(), TRUE;
        if (id >= IDC_FIRST_KEY && id <= IDC_LAST_KEY) return OnBtnKeyDown(id), TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CKeyboardDlg::OnBtnShiftClicked() {
    // Toggles between 0 and 1; any other value becomes 1.
    m_bShift = m_bShift == 1 ? 0 : 1;
    OnShow();
}

void CKeyboardDlg::OnBtnCapsLockClicked() {
    m_bCapsLock = m_bCapsLock == 1 ? 0 : 1;
    OnShow();
}

void CKeyboardDlg::OnBtnKeyDown(UINT id) {
    if (!m_pWnd || !::IsWindow(m_pWnd->m_hWnd)) return;
    char caption[8] = {};
    ::GetDlgItemTextA(m_hWnd, static_cast<int>(id), caption, sizeof caption);
    // The cast keeps characters above 127 from being sign-extended in wParam; PostMessage queues
    // the character without waiting for the target.
    m_pWnd->PostMessage(WM_CHAR, static_cast<unsigned char>(caption[0]), 0);
}

void CKeyboardDlg::OnBtnBack() {
    if (!m_pWnd || !::IsWindow(m_pWnd->m_hWnd)) return;
    m_pWnd->PostMessage(WM_CHAR, 8, 0);
}
