// CQVNumEdit: an edit for prices and quantities. It lets through only characters that keep the
// text a number within the decimals and limits, reformats the number when it loses the focus,
// steps it by multiples of the last decimal and compares it with an upper and a lower reference.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/Controls.h"
#include "fw/String.h"

class WEXGRID_API CQVNumEdit : public CEdit {
public:
    CQVNumEdit();
    ~CQVNumEdit() override;

    void SetMin(int value) { m_nMin = value; }
    void SetMax(int value) { m_nMax = value; }   // 0: no maximum
    void SetDecimal(short decimals) { m_nDecimal = decimals; }
    short GetDecimal() const { return m_nDecimal; }
    void SetStep(short step) { m_nStep = step; }
    void SetFormat(int format) { m_bFormat = format; }
    void SetKeyFlag(int flag) { m_bKeyFlag = flag; }
    int GetKeyFlag() const { return m_bKeyFlag; }

    int GetInt();
    double GetDouble();
    void SetValue(double value);
    void StepIt(short steps);
    void SetUpValue(double value);
    void SetDownValue(double value);
    int IsUp();
    int IsDown();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;

protected:
    void FormatText();
    CString DecimalFormat() const;
    double AtPrecision(double value) const;

    int m_nMin;
    int m_nMax;
    short m_nDecimal;
    int m_bKeyFlag;
    double m_dUpValue;
    double m_dDownValue;
    short m_nStep;
    int m_bFormat;
};
