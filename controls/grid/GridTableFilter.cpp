// Filtering the grid table's rows by the texts of one column.
#include "wexgrid/QVGridTable.h"

#include "../frame/WexgridApp.h"
#include "FilterConditionDlg.h"

#include "fw/Module.h"

#include <mbstring.h>

namespace {
// Texts compare as the user sees them, case ignored, in the ANSI code page.
int CompareNoCase(const CString& a, const CString& b) {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a.GetString()),
                    reinterpret_cast<const unsigned char*>(b.GetString()));
}

BOOL ConditionHolds(int code, const CString& text, const CString& value) {
    switch (code) {
    case 0: return CompareNoCase(text, value) < 0;
    case 1: return CQVGridTable::IsStringMatch(text, value);
    case 2: return CompareNoCase(text, value) > 0;
    default: return TRUE;
    }
}
}  // namespace

BOOL CQVGridTable::IsStringMatch(const CString& strText, const CString& strPattern) {
    if (strPattern.FindOneOf("?*") < 0) return CompareNoCase(strText, strPattern) == 0;
    const char* text = strText.GetString();
    const char* pattern = strPattern.GetString();
    int n = strText.GetLength(), m = strPattern.GetLength();
    int i = 0, j = 0, start = 0;
    while (i < n) {
        if (j >= m) return TRUE;
        char c = pattern[j];
        if (c == '*') {
            while (j < m && pattern[j] == '*') ++j;
            c = pattern[j];   // the terminating zero when the pattern ends here
            if (text[i] != c)
                while (i < n && text[i] != c) ++i;
        }
        // text[n] is the terminating zero, which matches a pattern that ends after a '*'.
        if (text[i] == c || c == '?') {
            ++i;
            ++j;
        } else {
            ++start;   // a mismatch restarts the whole pattern one byte further on
            i = start;
            j = 0;
        }
    }
    return j >= m;
}

int CQVGridTable::FilterCol(int nCol, int nCond1, const CString& strValue1, int nCond2, const CString& strValue2,
                            BOOL bOr) {
    if (nCol >= GetColumnCount() || GetColumnCount() <= 0) return -1;
    for (INT_PTR i = 0; i < m_arHiddenRows.GetSize(); ++i) ShowRow(static_cast<int>(m_arHiddenRows[i]), FALSE);
    m_arHiddenRows.RemoveAll();
    if (nCond1 < 0 || nCol < 0) {
        Refresh();
        return 0;
    }
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
        CString text = GetItemText(r, nCol);
        if (text.IsEmpty()) continue;
        BOOL first = ConditionHolds(nCond1, text, strValue1);
        BOOL keep = first;
        if (nCond2 >= 0) {
            BOOL second = ConditionHolds(nCond2, text, strValue2);
            keep = bOr ? (first || second) : (first && second);
        }
        if (keep) continue;
        m_arHiddenRows.Add(static_cast<UINT>(r));
        HideRow(r, FALSE);
    }
    Refresh();
    return static_cast<int>(m_arHiddenRows.GetSize());
}

void CQVGridTable::OnColFilter() {
    BOOL accepted = FALSE;
    CFilterConditionDlg dialog(this);
    {
        // The template comes from the library's resource module.
        CResourceScope resources(WexgridResourceHandle());
        accepted = dialog.DoModal() == IDOK;
    }
    if (!accepted) return;
    FilterCol(m_nFilterMenuCol, dialog.m_nFirstCondition, dialog.m_strFirstValue, dialog.m_nSecondCondition,
              dialog.m_strSecondValue, dialog.m_bOr);
    m_nFilteredCol = m_nFilterMenuCol;
}

void CQVGridTable::OnCancelColFilter() {
    FilterCol(m_nFilteredCol, -1, CString(""), -1, CString(""), FALSE);
    m_nFilteredCol = -1;
}
