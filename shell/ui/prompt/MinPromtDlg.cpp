/*
 * Runs the exit prompt. On initialisation it skins the dialog and its controls and sets them from
 * the host's exit options. Each radio click rewrites the exit type at once, and OK writes whether
 * to ask again. When the host has no options object, nothing is read or written.
 */
#include "MinPromtDlg.h"

#include "HostBinding.h"
#include "SkinEngine.h"
#include "shell/IToolInterfaces.h"

namespace {

// Bit 0 of the exit type: the close button hides the program to the tray.
const int kHideToTray = 1;

struct SkinnedControl {
    int id;
    const char* item;
};

const SkinnedControl kSkinnedControls[] = {
    {IDC_STATIC_PROMPT, "static"},
    {IDC_RADIO_MINIMIZE, "radio"},
    {IDC_RADIO_EXIT, "radio"},
    {IDC_CHECK_NO_PROMPT, "checkbutton"},
    {IDOK, "pushmsgPage.button.ok"},
    {IDCANCEL, "pushmsgPage.button.cancel"},
    {IDC_BTN_WARNING, "mainframe.btn.warning"},
};

// This is NULL when the host has no such object, and every caller checks it before use.
IOtherInterface* ExitOptions() { return static_cast<IOtherInterface*>(HostGetObject("IOTHERINTERFACE", "")); }

UINT CheckOf(bool checked) { return checked ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace

CMinPromtDlg::CMinPromtDlg(CWnd* parent) : CDialog(IDD_MIN_PROMPT, parent) {}

BOOL CMinPromtDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    SkinSE_SubclassWindow(m_hWnd, "popup_dlg");
    for (const SkinnedControl& control : kSkinnedControls)
        SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, control.id), control.item);

    if (IOtherInterface* options = ExitOptions()) {
        bool hide = (options->GetClientExitOptional() & kHideToTray) != 0;
        // Exactly one of the two radios is checked, chosen by bit 0 of the stored exit type.
        CheckDlgButton(IDC_RADIO_MINIMIZE, CheckOf(hide));
        CheckDlgButton(IDC_RADIO_EXIT, CheckOf(!hide));
        // The tick means do not ask again, so it is checked only when confirmation is stored as 0.
        CheckDlgButton(IDC_CHECK_NO_PROMPT, CheckOf(options->GetEnableExitConfirmation() == 0));
    }
    return TRUE;
}

BOOL CMinPromtDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_RADIO_MINIMIZE || id == IDC_RADIO_EXIT)) {
        if (IOtherInterface* options = ExitOptions()) {
            int type = options->GetClientExitOptional();
            // Only bit 0 changes and the other bits are kept: type 6 with minimise becomes 7, and
            // type 7 with exit becomes 6.
            options->SetClientExitOptional(id == IDC_RADIO_MINIMIZE ? (type | kHideToTray) : (type & ~kHideToTray));
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMinPromtDlg::OnOK() {
    if (IOtherInterface* options = ExitOptions())
        options->SetEnableExitConfirmation(IsDlgButtonChecked(IDC_CHECK_NO_PROMPT) == BST_CHECKED ? 0 : 1);
    EndDialog(IDOK);
}
