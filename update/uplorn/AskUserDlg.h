// CAskUserDlg: shows the change log and asks whether to update ("是" 6, "否" 7).
#pragma once

#include "fw/Dialog.h"
#include "fw/String.h"

#include "AskUserResources.h"

class CAskUserDlg : public CDialog {
public:
    explicit CAskUserDlg(CWnd* parent = nullptr);

    CString m_logText;
    CString m_question;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    BOOL PreTranslateMessage(MSG* msg) override;
};
