/*
 * A modal question dialog whose text comes from m_logText and m_question, which the caller sets
 * before DoModal and OnInitDialog copies into the controls. Clicking either button ends it with
 * IDYES or IDNO. Other commands go to CDialog, and the log control is drawn black on white.
 */
#include "AskUserDlg.h"

#include "fw/Dc.h"

CAskUserDlg::CAskUserDlg(CWnd* parent) : CDialog(IDD_ASK_USER, parent) {}

BOOL CAskUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ASK_LOG, m_logText);
    SetDlgItemText(IDC_ASK_QUESTION, m_question);
    return TRUE;
}

BOOL CAskUserDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only a click on the two answer buttons ends the dialog here.
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_ASK_YES) {
            EndDialog(IDYES);
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_ASK_NO) {
            EndDialog(IDNO);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CAskUserDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    // The read-only log reads on white.
    if (kind == CTLCOLOR_STATIC && control && control->GetDlgCtrlID() == IDC_ASK_LOG) {
        SetBkColor(dc->GetSafeHdc(), RGB(255, 255, 255));
        SetTextColor(dc->GetSafeHdc(), RGB(0, 0, 0));
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    // Every other control keeps the dialog's default colours.
    return CDialog::OnCtlColor(dc, control, kind);
}

BOOL CAskUserDlg::PreTranslateMessage(MSG* msg) {
    // Enter and Escape neither press a button nor cancel: the question is answered by a click.
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_CANCEL || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return FALSE;
    return CDialog::PreTranslateMessage(msg);
}
