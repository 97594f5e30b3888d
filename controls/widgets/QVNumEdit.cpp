/*
 * Numeric edit built on NumberEntry. Every WM_CHAR is checked against the current text and
 * selection before the edit sees it. On losing focus the text is tidied and, with m_bFormat,
 * printed to m_nDecimal places. StepIt moves the value by whole units of the last decimal place
 * within the limits. m_bKeyFlag is set on accepted keys and steps and is never cleared here.
 */
#include "wexgrid/QVNumEdit.h"

#include "NumberEntry.h"

#include <cmath>
#include <cstdlib>

// An m_nMax of 0 means no upper limit for typing and stepping.
CQVNumEdit::CQVNumEdit()
    : m_nMin(0),
      m_nMax(0),
      m_nDecimal(3),
      m_bKeyFlag(0),
      m_dUpValue(99999999.0),
      m_dDownValue(0.0),
      m_nStep(1),
      m_bFormat(1) {}

CQVNumEdit::~CQVNumEdit() {}

CString CQVNumEdit::DecimalFormat() const {
    CString format;
    // "%%" prints a literal '%', so 3 decimals give "%.3f".
    format.Format("%%.%df", static_cast<int>(m_nDecimal));
    return format;
}

int CQVNumEdit::GetInt() { return std::atoi(GetWindowText()); }

double CQVNumEdit::GetDouble() { return std::strtod(GetWindowText(), nullptr); }

LRESULT CQVNumEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        // The character is handled before CEdit, so a refused character never reaches the edit.
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CQVNumEdit::OnChar(UINT ch, UINT, UINT) {
    int start = 0, end = 0;
    GetSel(start, end);
    if (!NumberEntryAccepts(std::string(GetWindowText()), start, end, ch, m_nMin, m_nMax, m_nDecimal)) return;
    m_bKeyFlag = 1;
    Default();
}

void CQVNumEdit::OnSetFocus(CWnd* previous) {
    CEdit::OnSetFocus(previous);
    SetSel(0, -1);
}

void CQVNumEdit::OnKillFocus(CWnd* next) {
    CEdit::OnKillFocus(next);
    CString text = GetWindowText();
    if (text.IsEmpty()) return;
    std::string tidy = NumberEntryLeavingText(std::string(text), m_nMin);
    SetSel(0, -1);
    SetWindowText(tidy.c_str());
    // Example: "007.5" tidies to "7.5" and formats to "7.500" with 3 decimals.
    if (m_bFormat) FormatText();
}

void CQVNumEdit::FormatText() {
    CString text;
    text.Format(DecimalFormat(), GetDouble());
    SetWindowText(text);
}

void CQVNumEdit::SetValue(double value) {
    CString text;
    text.Format(DecimalFormat(), value);
    int start = 0, end = 0;
    GetSel(start, end);
    bool allSelected = end - start == GetWindowTextLength();
    SetWindowText(text);
    if (allSelected) SetSel(0, -1);
}

void CQVNumEdit::StepIt(short steps) {
    double unit = 1.0;
    // unit is 10 to the minus m_nDecimal; with 2 decimals, m_nStep 5 and steps -1, the value drops
    // by 0.05.
    for (int i = 0; i < m_nDecimal; ++i) unit /= 10.0;
    double value = GetDouble() + unit * m_nStep * steps;
    if (m_nMax != 0 && value - m_nMax > kNumberTolerance) value = m_nMax;
    // The maximum is applied first, so the minimum wins if the two cross.
    if (m_nMin - value > kNumberTolerance) value = m_nMin;
    SetValue(value);
    m_bKeyFlag = 1;
}

double CQVNumEdit::AtPrecision(double value) const {
    // The small sine term moves values that lie exactly halfway between two steps of the
    // precision off the tie before printing; it never exceeds the tolerance.
    CString text;
    text.Format(DecimalFormat(), value + std::sin(value) * kNumberTolerance);
    // The value is parsed back so the stored threshold is exactly the printed value.
    return std::strtod(text, nullptr);
}

void CQVNumEdit::SetUpValue(double value) { m_dUpValue = AtPrecision(value); }

void CQVNumEdit::SetDownValue(double value) { m_dDownValue = AtPrecision(value); }

int CQVNumEdit::IsUp() { return GetDouble() - m_dUpValue > kNumberTolerance ? 1 : 0; }

int CQVNumEdit::IsDown() { return m_dDownValue - GetDouble() > kNumberTolerance ? 1 : 0; }
