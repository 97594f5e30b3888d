// The filter dialog of the grid table (template 105 of the resource module): one or two
// conditions on a column's texts, joined by "与" or "或".
#pragma once

#include "fw/Controls.h"
#include "fw/Dialog.h"

class CFilterConditionDlg : public CDialog {
    DECLARE_DYNAMIC(CFilterConditionDlg)

public:
    enum { IDD = 105 };
    explicit CFilterConditionDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CComboBox m_comboFirst;    // 1001: "<", "=", ">"
    CComboBox m_comboSecond;   // 1002: "<不使用附加条件>", "<", "=", ">"
    CEdit m_editFirst;         // 1003
    CEdit m_editSecond;        // 1004
    BOOL m_bOr;                // button 1006
    int m_nFirstCondition;     // 0 "<", 1 "=", 2 ">", -1 none selected
    int m_nSecondCondition;    // -1 none
    CString m_strFirstValue;
    CString m_strSecondValue;
};
