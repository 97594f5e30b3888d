// CAutoPushMsgDlg: the toast of a server-push notice. It rises at the bottom-right corner of the
// screen (timer 1001), holds for six seconds (2001) and sinks again (3001); the mouse over it
// makes it rise and hold anew. A click on its text asks for the notice's detail.
#pragma once

#include <windows.h>

#include <functional>
#include <set>

#include "fw/Dialog.h"
#include "shell/PushRecord.h"

class CAutoPushMsgMgr;

enum {
    TIMER_PUSH_SLIDE_IN = 1001,
    TIMER_PUSH_HOLD = 2001,
    TIMER_PUSH_SLIDE_OUT = 3001,
};

class CAutoPushMsgDlg : public CDialog {
public:
    explicit CAutoPushMsgDlg(CAutoPushMsgMgr* manager);

    BOOL OnInitDialog() override;
    void SetPushRecord(PushRecord* record);
    const PushRecord* GetPushRecord() const { return m_record; }
    void ShowToast();
    virtual void HideToast();
    void RequestDetail();

    // The clock the hold is measured with (tick counts; tests set their own).
    void SetClock(std::function<DWORD()> now) { m_now = std::move(now); }
    int GetShownHeight() const { return m_shownHeight; }
    bool IsTimerRunning(UINT_PTR id) const { return m_timers.count(id) != 0; }

    void OnTimer(UINT_PTR id) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnDestroy() override;
    void OnCancel() override { HideToast(); }
    void OnOK() override {}
    void PostNcDestroy() override { delete this; }

private:
    void StartTimer(UINT_PTR id);
    void StopTimer(UINT_PTR id);
    void Place();
    void KeepOnTop();

    CAutoPushMsgMgr* m_manager;
    DWORD m_holdStart;
    bool m_tracking;
    int m_shownHeight;
    PushRecord* m_record;
    HWND m_mainWindow;
    HWND m_foreground;   // the active window when the toast last took its place on top
    bool m_geometryFixed;
    int m_right;
    int m_bottom;
    int m_width;
    int m_height;
    std::set<UINT_PTR> m_timers;
    std::function<DWORD()> m_now;
};
