// Answers and pushes of the middleware, on the SDK's callback thread: the hall login result to
// the login state, the minimum-version check, the subscription and its heartbeat, push details
// and pushes for the push manager.
#include <cmath>
#include <functional>

#include "BusinessProcessCenter.h"
#include "HostBinding.h"
#include "LogClient.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IToolInterfaces.h"
#include "shell/PushRecord.h"
#include "shell/SyncMessages.h"

namespace {

// Function numbers of the middleware's packets, matched against head->nFunction in
// DispatchPacketEx; kHallLogin and kSubscription also select the failures DispatchErrorPacket
// handles.
const int kHallLogin = 710200;
const int kServerPush = 62002;
const int kHeartbeat = 62003;
const int kSubscription = 62004;
const int kPushDetail = 52811;
const int kMinVersion = 790005;
// Pushes of this kind only flag news; they make no notice.
const int kNewsFlagPush = 256;

// The cast assumes the name was registered with that interface; callers treat NULL as the object
// being absent.
template <class Interface>
Interface* Lookup(const char* name) {
    return static_cast<Interface*>(HostGetObject(name, ""));
}

// The message is dropped without notice when no sync object is registered.
void PostSync(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IMIVMessageSync* sync = Lookup<IMIVMessageSync>("MIVMessageSync")) sync->PostSyncMessage(message, wParam, lParam);
}

// Visits every row of the record sets from first to last (of all of them when last is -1).
void ForEachRow(IK9UnPacker* unpacker, int first, int last, const std::function<void(IK9UnPacker*)>& visit) {
    // Example: with three sets, first 0 and last -1 visit sets 0 to 2, first 0 and last 0 only set
    // 0, and a last beyond the count is clamped to the final set.
    int count = unpacker->GetDatasetCount();
    if (last < 0 || last >= count) last = count - 1;
    for (int set = first; set <= last; ++set) {
        // A set that cannot be selected is skipped, not reported.
        if (!unpacker->SetCurrentDatasetByIndex(set)) continue;
        int rows = unpacker->GetRowCount();
        for (int row = 0; row < rows; ++row) {
            visit(unpacker);
            // Next follows each visit, so the visitor always reads the current row; the row count
            // taken up front bounds the loop.
            unpacker->Next();
        }
    }
}

// The time field is a double; one that is no time at all gives digits that are dropped.
int TruncatedTime(double value) {
    // NaN, infinities and values outside int range map to INT_MAX, whose ten digits
    // FormatLastLoginText discards; 93015.0 simply becomes 93015.
    if (!std::isfinite(value) || value >= 2147483647.0 || value <= -2147483648.0) return 2147483647;
    return static_cast<int>(value);
}

}  // namespace

void CBusinessProcessCenter::DispatchPacketEx(IK9UnPacker* unpacker, const K9_BIZ_HEAD* head) {
    // Every handler needs both pointers; function numbers not listed reach default and are
    // ignored.
    if (!head || !unpacker) return;
    switch (head->nFunction) {
    case kHallLogin: DispatchLoginAnswer(unpacker); break;
    case kMinVersion: DispatchMinVersion(unpacker); break;
    case kSubscription: DispatchSubscription(unpacker, head->nFunction); break;
    case kPushDetail: DispatchPushDetail(unpacker, head->nFunction); break;
    case kServerPush: DispatchPushes(unpacker); break;
    case kHeartbeat:
        LogLine(LOG_INFO, __LINE__, "CBusinessProcessCenter::DispatchPacketEx", "收到主推订阅心跳的返回包");
        // The heartbeat answer only signals the heartbeat event; its rows are not read.
        SetHeartbeatEvent();
        break;
    default: break;
    }
}

void CBusinessProcessCenter::DispatchLoginAnswer(IK9UnPacker* unpacker) {
    CString accountsJson;
    CString accountText;
    CString lastLogin;
    // Only set 0 is read; with several rows the last one's values win.
    ForEachRow(unpacker, 0, 0, [&](IK9UnPacker* row) {
        accountsJson = row->GetStr("appclienttrans");
        accountText = row->GetStr("account_content");
        int date = row->GetInt("last_login_date");
        int time = TruncatedTime(row->GetDouble("last_login_time"));
        lastLogin = FormatLastLoginText(date, time);
    });
    // 1 reports success, with the accounts JSON, the formatted last-login text, the account text
    // and an empty message.
    if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface"))
        login->OnLoginResult(1, accountsJson, lastLogin, accountText, "");
}

void CBusinessProcessCenter::DispatchMinVersion(IK9UnPacker* unpacker) {
    LogLine(LOG_INFO, __LINE__, "CBusinessProcessCenter::DispatchPacketEx", "收到取强制升级的版本号");
    CString minimum;
    // The last row over all sets gives the minimum; with no rows it stays empty, which
    // CompareVersion treats as met.
    ForEachRow(unpacker, 0, -1, [&](IK9UnPacker* row) { minimum = row->GetStr("soft_min_version"); });
    IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE");
    if (!other) return;
    // The local version is read into a fixed buffer and terminated by hand in case GetVersion
    // fills it completely.
    char local[128] = {};
    other->GetVersion(local, sizeof local);
    local[sizeof local - 1] = '\0';
    // Nonzero means the upgrade is needed: a local version below the minimum, an empty local
    // version or differing part counts. Example: 3.2.1 against 3.10.0 compares 2 with 10 and
    // forces the upgrade.
    if (CompareVersion(local, minimum)) {
        other->SetVersionCheckState(1);
        PostSync(WMU_SYNC_FORCE_UPGRADE, 0, 0);
    } else {
        other->SetVersionCheckState(2);
        // Mode 1 starts the software manager hidden, reporting to the sync window.
        if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->StartupSoftwareManager(1);
    }
}

void CBusinessProcessCenter::DispatchSubscription(IK9UnPacker* unpacker, int function) {
    LogLine(LOG_INFO, __LINE__, "CBusinessProcessCenter::DispatchPacketEx", "主推注册成功，nFunctionId=%d", function);
    // The stored account changes only when a row arrives; either way a heartbeat is then sent with
    // the current account.
    bool answered = false;
    CString account;
    ForEachRow(unpacker, 0, -1, [&](IK9UnPacker* row) {
        account = row->GetStr("user_account");
        answered = true;
    });
    if (answered) SetUserAccount(account);
    SendPacket_HeartPacket(GetUserAccount(), "");
}

void CBusinessProcessCenter::DispatchPushDetail(IK9UnPacker* unpacker, int function) {
    LogLine(LOG_INFO, __LINE__, "CBusinessProcessCenter::DispatchPacketEx", "主推详情查询成功，nFunctionId=%d", function);
    // The hook is copied under m_hooksLock and called without it, so a hook that itself takes the
    // lock cannot deadlock and a concurrent change cannot swap it mid-call; without a hook the
    // rows are read and discarded.
    std::function<void(const CString&)> setDetail;
    {
        std::lock_guard<std::mutex> hold(m_hooksLock);
        setDetail = m_hooks.setPushmsgDetail;
    }
    ForEachRow(unpacker, 0, -1, [&](IK9UnPacker* row) {
        CString detail = row->GetStr("vc_content");
        if (setDetail) setDetail(detail);
    });
}

void CBusinessProcessCenter::DispatchPushes(IK9UnPacker* unpacker) {
    LogLine(LOG_INFO, __LINE__, "CBusinessProcessCenter::DispatchPacketEx", "收到主推包");
    ForEachRow(unpacker, 0, -1, [&](IK9UnPacker* row) {
        // Each news-flag row posts its own sync message and builds no record.
        if (row->GetInt("biz_type") == kNewsFlagPush) {
            PostSync(WMU_SYNC_ZIXUN_NEW, 0, 0);
            return;
        }
        // The record is allocated here and passed to AddPushmsg, which hands it on or deletes it.
        PushRecord* record = new PushRecord;
        record->title = row->GetStr("title");
        record->content = row->GetStr("content");
        // Only title and content are converted; text that is not valid UTF-8 leaves them empty,
        // and the other fields are stored as received.
        ConvertUtf8ToAnsi(record->title);
        ConvertUtf8ToAnsi(record->content);
        record->msg_time = row->GetStr("msg_time");
        record->msg_id = row->GetInt("msg_id");
        record->extend = row->GetStr("extend");
        record->optype = row->GetInt("optype");
        record->user_account = row->GetStr("user_account");
        record->user_onlineid = row->GetStr("user_onlineid");
        record->biz_type = row->GetInt("biz_type");
        AddPushmsg(record);
    });
}

void CBusinessProcessCenter::AddPushmsg(PushRecord* record) {
    std::function<void(PushRecord*)> add;
    {
        std::lock_guard<std::mutex> hold(m_hooksLock);
        add = m_hooks.addPushmsg;
    }
    // The hook takes precedence over the registered push manager; the record is deleted only when
    // neither is present.
    if (add) {
        add(record);
    } else if (IAutoPush* push = Lookup<IAutoPush>("IAUTOPUSH")) {
        push->AddPushmsg(record);
    } else {
        delete record;
    }
}

void CBusinessProcessCenter::DispatchErrorPacket(int function, const char* text) {
    // Only these two functions are handled and other failures are ignored; a NULL text is passed
    // on as empty.
    if (function == kSubscription) {
        LogLine(LOG_ERROR, __LINE__, "CBusinessProcessCenter::DispatchErrorPacket", "主推注册失败，nFunctionId=%d", function);
    } else if (function == kHallLogin) {
        if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface")) {
            login->OnLoginResult(0, "", "", "", text ? text : "");
            // After the failure is reported with code 0, the login state is cleared.
            login->ClearAll();
        }
    }
}
