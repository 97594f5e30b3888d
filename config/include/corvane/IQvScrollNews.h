// Status bar and scrolling news bar settings under ScrollNews of config\QvSystem.xml, and the
// news items of Setting\dynnews.ini (IQVInterfaceMng::GetScrollNews). Integers read 0x7fffffff
// when no layer holds them. Slot order fixed.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"
#include "fw/Collections.h"
#include "fw/String.h"

class IQvScrollNews : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase).
    virtual int GetShowThirdIndex() = 0;           // 1
    virtual int GetShowFourthIndex() = 0;          // 2
    virtual int GetScrollFixed() = 0;              // 3
    virtual int GetScrollMultiLine() = 0;          // 4
    virtual int GetShowScrollAlone() = 0;          // 5
    virtual CString GetStatusName() = 0;           // 6
    virtual int GetStatusScrollSpeed() = 0;        // 7
    virtual int GetStockNames(CStringArray* out) = 0;  // 8: code, newName pairs; -1 when absent
    virtual int GetUpDownRate() = 0;               // 9
    virtual int GetTotal() = 0;                    // 10
    virtual int GetShowNewPirce() = 0;             // 11
    virtual int GetUpDown() = 0;                   // 12
    virtual int GetNewsScrollSpeed() = 0;          // 13
    virtual int GetHorizonScrollWay() = 0;         // 14
    virtual int GetVerticalScrollWay() = 0;        // 15
    virtual int GetClickWay() = 0;                 // 16
    virtual void GetDynNews(CStringArray* out) = 0;  // 17: Title, Content, url per news item
    // 18-21: code, codeType pairs; -1 when absent.
    virtual int GetFirstList(CStringArray* out) = 0;
    virtual int GetSecondList(CStringArray* out) = 0;
    virtual int GetThirdList(CStringArray* out) = 0;
    virtual int GetFourthList(CStringArray* out) = 0;
    virtual BOOL SetShowThirdIndex(int value) = 0;      // 22
    virtual BOOL SetShowFourthIndex(int value) = 0;     // 23
    virtual BOOL SetScrollFixed(int value) = 0;         // 24
    virtual BOOL SetScrollMultiLine(int value) = 0;     // 25
    virtual BOOL SetStatusScrollSpeed(int value) = 0;   // 26
    virtual BOOL SetNewsScrollSpeed(int value) = 0;     // 27
    virtual BOOL SetHorizonScrollWay(int value) = 0;    // 28
    virtual BOOL SetVerticalScrollWay(int value) = 0;   // 29
    virtual BOOL SetClickWay(int value) = 0;            // 30
    // 31-34: code, code type pairs replace the list in the user layer.
    virtual BOOL SetFirstList(const CStringArray* pairs) = 0;
    virtual BOOL SetSecondList(const CStringArray* pairs) = 0;
    virtual BOOL SetThirdList(const CStringArray* pairs) = 0;
    virtual BOOL SetFourthList(const CStringArray* pairs) = 0;

protected:
    ~IQvScrollNews() {}
};
