/*
 * Queues push records and shows them one at a time. AddPushmsg signals m_queued. A worker thread
 * waits until the toast is free and records are queued, then posts WMU_SYNC_PUSHMSG through the
 * postSync hook, and UI_ProcessPushmsg takes the next record and hands it to the toast. The detail
 * follows its own path: RequestDetail asks through a hook, SetPushmsgDetail stores the answer and
 * posts WMU_SYNC_PUSHMSG_DETAIL, and UI_ShowPushmsgDetail shows it. The queue, the taken records,
 * the detail text and the optype are shared under m_lock, and the manager owns every record it is
 * given.
 */
#include "AutoPushMsgMgr.h"

#include "AutoPushMsgDlg.h"
#include "AutoPushShowDlg.h"
#include "PushResources.h"
#include "HostBinding.h"
#include "LogClient.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/SyncMessages.h"

namespace {

std::mutex g_instanceLock;
CAutoPushMsgMgr* g_instance = nullptr;
PushManagerHooks* g_processHooks = nullptr;

// Does nothing when the host has no sync object.
void PostThroughSyncWindow(UINT code) {
    if (IMIVMessageSync* sync = static_cast<IMIVMessageSync*>(HostGetObject("MIVMessageSync", "")))
        sync->PostSyncMessage(code, 0, 0);
}

}  // namespace

CAutoPushMsgMgr* CAutoPushMsgMgr::GetInstance() {
    std::lock_guard<std::mutex> hold(g_instanceLock);
    // The hooks are copied when the instance is first made, so SetProcessHooks only matters before
    // the first GetInstance.
    if (!g_instance) g_instance = new CAutoPushMsgMgr(g_processHooks ? *g_processHooks : PushManagerHooks());
    return g_instance;
}

void CAutoPushMsgMgr::SetProcessHooks(const PushManagerHooks& hooks) {
    std::lock_guard<std::mutex> hold(g_instanceLock);
    delete g_processHooks;
    g_processHooks = new PushManagerHooks(hooks);
}

// m_uiFree starts set, since no toast is up, and m_queued starts unset. All three events are
// manual-reset, so each stays as it is until set or reset explicitly.
CAutoPushMsgMgr::CAutoPushMsgMgr(const PushManagerHooks& hooks)
    : m_hooks(hooks),
      m_uiFree(CreateEventA(nullptr, TRUE, TRUE, nullptr)),
      m_queued(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_toast(nullptr),
      m_detail(nullptr),
      m_detailOptype(0) {
    if (!m_hooks.sleep) m_hooks.sleep = [](DWORD ms) { ::Sleep(ms); };
    if (!m_hooks.postSync) m_hooks.postSync = PostThroughSyncWindow;
    // The worker starts last, after the events and hooks it uses exist.
    m_worker = std::thread([this] { Worker(); });
}

CAutoPushMsgMgr::~CAutoPushMsgMgr() {
    // The worker is stopped and joined before the windows and records go.
    SetEvent(m_stop);
    if (m_worker.joinable()) m_worker.join();
    DestroyWindows();
    for (PushRecord* record : m_queue) delete record;
    for (PushRecord* record : m_taken) delete record;
    CloseHandle(m_uiFree);
    CloseHandle(m_queued);
    CloseHandle(m_stop);
}

void CAutoPushMsgMgr::Worker() {
    HANDLE both[2] = {m_uiFree, m_queued};
    for (;;) {
        // Each round pauses 3 s, waits for both conditions, pauses 2 s more and posts once, so
        // with the default sleep the posts come at least 5 s apart.
        m_hooks.sleep(3000);
        if (WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0) return;
        // Both at once: no toast on screen and records waiting (the stop event breaks the wait).
        for (;;) {
            if (WaitForMultipleObjects(2, both, TRUE, 100) == WAIT_OBJECT_0) break;
            if (WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0) return;
        }
        m_hooks.sleep(2000);
        if (WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0) return;
        // m_queued stays set until TakeNext finds the queue empty. So after the last record is
        // taken, one more post arrives, and all it does is reset the event.
        m_hooks.postSync(WMU_SYNC_PUSHMSG);
    }
}

void CAutoPushMsgMgr::AddPushmsg(PushRecord* record) {
    if (!record) return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The count logged is the queue's length before this record is added.
        LogLine(LOG_INFO, __LINE__, "CAutoPushMsgMgr::AddPushmsg", "[主推相关]增加浮出CPushmsgMgr::AddPushmsg，目前的浮出队列个数为%d",
                static_cast<int>(m_queue.size()));
        m_queue.push_back(record);
    }
    SetEvent(m_queued);
}

void CAutoPushMsgMgr::SetPushmsgDetail(const CString& text) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_detailText = text;
    }
    m_hooks.postSync(WMU_SYNC_PUSHMSG_DETAIL);
}

void CAutoPushMsgMgr::SetUIBusy(bool busy) {
    // Busy unsets m_uiFree, which holds the worker in its wait.
    if (busy)
        ResetEvent(m_uiFree);
    else
        SetEvent(m_uiFree);
}

// Runs with m_lock held by TakeNext. The record the toast still shows is kept, because the toast
// holds a raw pointer to it.
void CAutoPushMsgMgr::FreeTakenExcept(const PushRecord* shown) {
    for (auto it = m_taken.begin(); it != m_taken.end();) {
        if (*it == shown) {
            ++it;
            continue;
        }
        delete *it;
        it = m_taken.erase(it);
    }
}

PushRecord* CAutoPushMsgMgr::TakeNext() {
    // The toast's record is read before the lock is taken; m_lock does not guard m_toast.
    const PushRecord* shown = m_toast ? m_toast->GetPushRecord() : nullptr;
    std::lock_guard<std::mutex> hold(m_lock);
    // Records taken before are freed, except the one the toast still shows.
    FreeTakenExcept(shown);
    if (m_queue.empty()) {
        ResetEvent(m_queued);
        return nullptr;
    }
    PushRecord* record = m_queue.front();
    m_queue.pop_front();
    m_taken.push_back(record);
    return record;
}

size_t CAutoPushMsgMgr::QueueLength() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_queue.size();
}

void CAutoPushMsgMgr::UI_ProcessPushmsg() {
    static const char kLabel[] = "CAutoPushMsgMgr::UI_ProcessPushmsg";
    // The toast is made once, on the first call with a main dialog present, with the desktop
    // window as its parent. Until then, records are still taken and not shown.
    if (!m_toast && HostGetObject("MainDlgObj", "")) {
        CAutoPushMsgDlg* toast = new CAutoPushMsgDlg(this);
        // A toast whose window cannot be made has deleted itself (PostNcDestroy).
        if (toast->Create(IDD_PUSH_TOAST, CWnd::FromHandle(::GetDesktopWindow()))) m_toast = toast;
    }
    PushRecord* record = TakeNext();
    if (!record) return;
    const char* text = nullptr;
    switch (record->biz_type) {
    case PUSH_BIZ_COMPANY_NOTICE: text = "[主推相关]浮出公司公告"; break;
    case PUSH_BIZ_STOCK_NEWS: text = "[主推相关]个股资讯公告"; break;
    case PUSH_BIZ_BROKER_NOTICE: text = "[主推相关]券商公告"; break;
    case PUSH_BIZ_PERSONAL_REMINDER: text = "[主推相关]个人提醒"; break;
    default: return;   // other kinds are taken off the queue and not shown
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "%s", text);
    // Without a live toast window, the record is taken and logged but not shown.
    if (m_toast && m_toast->IsWindow()) {
        m_toast->SetPushRecord(record);
        m_toast->ShowToast();
    }
}

void CAutoPushMsgMgr::RequestDetail(const PushRecord* record) {
    if (!record) return;
    {
        // The answer is shown the way the notice that asked for it says.
        std::lock_guard<std::mutex> hold(m_lock);
        m_detailOptype = record->optype;
    }
    // Without a requestDetail hook, the optype is still stored but nothing is asked.
    if (m_hooks.requestDetail) m_hooks.requestDetail(record->msg_id);
}

int CAutoPushMsgMgr::GetDetailOptype() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_detailOptype;
}

CString CAutoPushMsgMgr::GetDetailText() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_detailText;
}

void CAutoPushMsgMgr::UI_ShowPushmsgDetail() {
    if (!m_detail) {
        IMainDlg* main = static_cast<IMainDlg*>(HostGetObject("MainDlgObj", ""));
        if (!main) return;
        CAutoPushShowDlg* detail = new CAutoPushShowDlg;
        // On failure the object is deleted and m_detail stays NULL, so the next call tries again.
        if (!detail->Create(IDD_PUSH_DETAIL, CWnd::FromHandle(main->GetHwnd()))) {
            delete detail;
            return;
        }
        m_detail = detail;
    }
    // The optype and the text are read through the locked getters.
    m_detail->ShowDetail(GetDetailOptype(), GetDetailText());
}

void CAutoPushMsgMgr::DestroyWindows() {
    if (m_toast) {
        CAutoPushMsgDlg* toast = m_toast;
        // The member is cleared first, so the manager holds no pointer to a window being
        // destroyed.
        m_toast = nullptr;
        // A toast with a window deletes itself through PostNcDestroy when the window is destroyed;
        // a toast without one is deleted here.
        if (toast->IsWindow())
            toast->DestroyWindow();   // deletes itself
        else
            delete toast;
    }
    if (m_detail) {
        CAutoPushShowDlg* detail = m_detail;
        m_detail = nullptr;
        // The detail window is destroyed, and then its object is deleted here.
        if (detail->IsWindow()) detail->DestroyWindow();
        delete detail;
    }
}
