// CAutoPushMsgMgr: the queue of server-push notices. Notices arrive on the middleware's callback
// thread; a worker thread releases them to the UI thread through the sync window (code 4001), at
// most one every five seconds and only while no notice is on screen, where the toast shows them.
// A click on a toast asks the middleware for the notice's detail (52811), which the detail dialog
// shows as text or as a web page.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "fw/String.h"
#include "shell/PushRecord.h"

class CAutoPushMsgDlg;
class CAutoPushShowDlg;

enum {
    PUSH_BIZ_COMPANY_NOTICE = 1,
    PUSH_BIZ_STOCK_NEWS = 2,
    PUSH_BIZ_BROKER_NOTICE = 16,
    PUSH_BIZ_PERSONAL_REMINDER = 128,
    PUSH_OPTYPE_TEXT = 1,
    PUSH_OPTYPE_URL = 2,
};

// What the manager uses of the rest of the program; empty entries take the program's own.
struct PushManagerHooks {
    std::function<void(DWORD ms)> sleep;                 // Sleep
    std::function<void(UINT code)> postSync;             // the sync window, through "MIVMessageSync"
    std::function<void(int msgId)> requestDetail;        // the detail query (52811); empty: none
};

class CAutoPushMsgMgr {
public:
    // The process's manager, made on first use and kept to the end of the process.
    static CAutoPushMsgMgr* GetInstance();
    // Hooks of the process's manager (set before its first use).
    static void SetProcessHooks(const PushManagerHooks& hooks);

    explicit CAutoPushMsgMgr(const PushManagerHooks& hooks);
    // Stops the worker (the process's manager is never destroyed).
    ~CAutoPushMsgMgr();
    CAutoPushMsgMgr(const CAutoPushMsgMgr&) = delete;
    CAutoPushMsgMgr& operator=(const CAutoPushMsgMgr&) = delete;

    // Any thread: the manager owns the record from here on.
    void AddPushmsg(PushRecord* record);
    // Middleware callback thread: the text of a 52811 answer.
    void SetPushmsgDetail(const CString& text);
    // UI thread, sync codes 4001 and 4002.
    void UI_ProcessPushmsg();
    void UI_ShowPushmsgDetail();
    void SetUIBusy(bool busy);

    // The toast's click: asks for the record's detail and keeps its optype for the answer.
    void RequestDetail(const PushRecord* record);

    // The next waiting record, moved to the taken records (NULL when none; the queue event is
    // then reset). The record stays the manager's.
    PushRecord* TakeNext();
    size_t QueueLength();
    int GetDetailOptype();
    CString GetDetailText();
    CAutoPushMsgDlg* GetToast() const { return m_toast; }
    CAutoPushShowDlg* GetDetailDialog() const { return m_detail; }
    // Destroys the toast and the detail dialog (tests and shut-down).
    void DestroyWindows();

private:
    void Worker();
    void FreeTakenExcept(const PushRecord* shown);

    PushManagerHooks m_hooks;
    HANDLE m_uiFree;
    HANDLE m_queued;
    HANDLE m_stop;
    std::list<PushRecord*> m_queue;
    CAutoPushMsgDlg* m_toast;
    CAutoPushShowDlg* m_detail;
    CString m_detailText;
    int m_detailOptype;
    std::list<PushRecord*> m_taken;
    std::mutex m_lock;
    std::thread m_worker;
};
