// The push pop-ups: a small window that slides up at the lower right of the screen for a while and
// slides away, one queued notice at a time, at least a second apart; its buttons lead to
// downloads or to the manager's commands.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SoftwareListManager.h"
#include "fw/Dialog.h"

class CAutoPushMsgDlg;

// The button texts of a pop-up kind: OK and Cancel (nullptr: the button is hidden).
struct PopupButtons {
    const char* ok;
    const char* cancel;
};
// Kinds 1 to 8; false for any other kind.
bool ButtonsOfKind(int kind, PopupButtons* buttons);

class CAutoPushMsgMgr {
public:
    static CAutoPushMsgMgr& GetInstance();

    void AddPushmsg(const PopupRecord& record);
    void SetUIBusy(bool busy);
    // Remembers the owner; the first call makes the pop-up window.
    void SetOwner(CWnd* owner);
    // Closes the pop-up when it shows a notice of that program.
    void ClosePopupOf(int id);
    // Shows the next queued notice (on the window's thread).
    void ShowNext();
    // Frees what is queued, ends the manager's thread and closes its events; the next SetOwner
    // starts them again.
    void Close();
    // The pop-up window is gone.
    void ForgetWindow(CAutoPushMsgDlg* window) {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_window == window) m_window = nullptr;
    }
    // What waits to be shown, taken out of the queue (for tests).
    std::vector<PopupRecord> TakeQueued();
    CAutoPushMsgDlg* Window() const { return m_window; }
    int ShownKind() const { return m_shownKind; }

private:
    CAutoPushMsgMgr();
    ~CAutoPushMsgMgr();
    // Makes the events and the thread when they are not there.
    void Start();
    static DWORD WINAPI ThreadProc(void* parameter);
    void Run();
    // Waits ms: false when the manager is being closed.
    bool Pause(DWORD ms);
    // Asks the window's thread to show the next notice.
    void HandOver();

    HANDLE m_uiFree = nullptr;
    HANDLE m_queued = nullptr;
    HANDLE m_stop = nullptr;
    HANDLE m_thread = nullptr;
    std::mutex m_lock;
    std::vector<PopupRecord> m_queue;
    CAutoPushMsgDlg* m_window = nullptr;
    int m_shownKind = 0;
    CWnd* m_owner = nullptr;
};

class CAutoPushMsgDlg : public CDialog {
public:
    explicit CAutoPushMsgDlg(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    void SetButtonMode(int mode);
    void SetMessage(const PopupRecord& record);
    void Show(int staySeconds);
    // closingByUser: the Cancel button, the close box or the end of the stay.
    virtual int ClosePopup(bool cancelAction = true);
    int ProgramId() const { return m_programId; }
    bool HasRecord() const { return m_hasRecord; }

private:
    void Place();

    DWORD m_startTick = 0;
    int m_alpha = 0;
    int m_programId = 0;
    int m_slide = 0;
    int m_buttonMode = -1;
    PopupRecord m_record{0, "", "", 0, 0};
    bool m_hasRecord = false;
    int m_stayMs = 3000;
    int m_width = 0;
    int m_height = 0;
};
