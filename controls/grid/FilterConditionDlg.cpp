/*
 * Dialog that collects up to two comparison conditions with their values and whether they combine
 * by OR or AND. OnInitDialog binds the controls and fills both combo lists; OnOK copies the
 * choices into member fields before closing.
 */
#include "FilterConditionDlg.h"

namespace {
enum { IDC_COMBO_FIRST = 1001, IDC_COMBO_SECOND = 1002, IDC_EDIT_FIRST = 1003, IDC_EDIT_SECOND = 1004,
       IDC_RADIO_AND = 1005, IDC_RADIO_OR = 1006 };
}

IMPLEMENT_DYNAMIC(CFilterConditionDlg, CDialog)

CFilterConditionDlg::CFilterConditionDlg(CWnd* parent)
    : CDialog(IDD, parent), m_bOr(TRUE), m_nFirstCondition(0), m_nSecondCondition(-1) {}

BOOL CFilterConditionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_comboFirst.SubclassDlgItem(IDC_COMBO_FIRST, this);
    m_comboSecond.SubclassDlgItem(IDC_COMBO_SECOND, this);
    m_editFirst.SubclassDlgItem(IDC_EDIT_FIRST, this);
    m_editSecond.SubclassDlgItem(IDC_EDIT_SECOND, this);
    // Every run starts the same way: nothing is kept from an earlier filter.
    for (const char* item : {"<", "=", ">"}) m_comboFirst.AddString(item);
    m_comboFirst.SetCurSel(0);
    for (const char* item : {"<不使用附加条件>", "<", "=", ">"}) m_comboSecond.AddString(item);
    m_comboSecond.SetCurSel(0);
    CheckDlgButton(IDC_RADIO_OR, m_bOr ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_AND, m_bOr ? BST_UNCHECKED : BST_CHECKED);
    return TRUE;
}

void CFilterConditionDlg::OnOK() {
    // Only the OR button is read; any state other than checked counts as AND.
    m_bOr = IsDlgButtonChecked(IDC_RADIO_OR) == BST_CHECKED;
    m_nFirstCondition = m_comboFirst.GetCurSel();
    // The second list has one extra first item for no second condition, so index 0 becomes -1 and
    // "<", "=", ">" map to 0, 1, 2 as in the first list.
    m_nSecondCondition = m_comboSecond.GetCurSel() - 1;
    m_strFirstValue = m_editFirst.GetWindowText();
    m_strSecondValue = m_editSecond.GetWindowText();
    CDialog::OnOK();
}
