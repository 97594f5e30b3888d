/*
 * Keeps the program's login records, one per business type, and relays login and logout between
 * the quote client over IPC, the main dialog and the middleware. OnLogin and OnLoginEx store a
 * record and then send the login through m_sender. OnLoginResult stores the answer's texts,
 * notifies the main dialog, posts sync messages and forwards the fund accounts and result over
 * IPC. Records are handed out as raw pointers, so a replaced or cleared record that was handed out
 * waits in m_retired until kHandOutGrace later hand-outs have passed. All member state is guarded
 * by m_lock, while host objects are looked up and called outside it.
 */
#include "LoginInterfaceImpl.h"

#include <cstdlib>
#include <string>

#include "AccountInfoBlock.h"
#include "BusinessProcessCenter.h"
#include "HostBinding.h"
#include "JsonText.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/SyncMessages.h"

namespace {

template <class Interface>
Interface* Lookup(const char* name) {
    // Every caller checks for NULL, so a missing host object just skips that step.
    return static_cast<Interface*>(HostGetObject(name, ""));
}

void PostSync(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IMIVMessageSync* sync = Lookup<IMIVMessageSync>("MIVMessageSync")) sync->PostSyncMessage(message, wParam, lParam);
}

LoginRecord* MakeRecord(int type, int logged, const CString& account, const CString& password, const CString& extra,
                        const CString& clientId) {
    // The caller owns the new record; every caller here passes it to StoreLocked.
    LoginRecord* record = new LoginRecord;
    record->type = type;
    record->logged = logged;
    record->account = account;
    record->password = password;
    record->extra = extra;
    record->clientId = clientId;
    return record;
}

// The accounts as an array with at least one element, or FALSE.
bool ParseAccounts(const CString& accountsJson, Json::Value& accounts) {
    // Empty text, invalid JSON, a non-array and an empty array all give false.
    if (accountsJson.IsEmpty() || !ParseJsonText(accountsJson, accounts)) return false;
    return accounts.isArray() && accounts.size() > 0;
}

// The middleware's system node of an account and the kind the quote client knows it by.
int KindOfSystemNode(int node) {
    // For example node 2 gives kind 1 and node 3 gives kind 4; every other node gives 0, and such
    // accounts are not added to the block.
    if (node == 2) return 1;
    if (node == 3) return 4;
    return 0;
}

}  // namespace

CLoginInterfaceImpl::CLoginInterfaceImpl(LoginSender sender) : m_sender(std::move(sender)) {
    // With no sender given, logins go to the process's centre.
    if (!m_sender) {
        m_sender = [](int type, CString account, CString password, CString wstgt, CString clientId) {
            return CBusinessProcessCenter::GetInstance()->SendPacket_LoginMIV(type, account, password, wstgt, clientId);
        };
    }
}

CLoginInterfaceImpl::~CLoginInterfaceImpl() {
    // Everything still held is owned here: stored records, retired records and the pending order.
    for (auto& entry : m_records) delete entry.second;
    for (LoginRecord* record : m_retired) delete record;
    delete m_pending;
}

void CLoginInterfaceImpl::StoreLocked(LoginRecord* record) {
    // operator[] creates an empty slot for a new type, so replaced is NULL the first time.
    LoginRecord*& slot = m_records[record->type];
    LoginRecord* replaced = slot;
    slot = record;
    // Storing the same pointer again must not retire it, or the stored record would be freed.
    if (replaced && replaced != record) RetireLocked(replaced);
}

void CLoginInterfaceImpl::RetireLocked(LoginRecord* record) {
    // A record that never appears in m_lastHandOut was never returned to a caller, so it can be
    // deleted at once.
    if (m_lastHandOut.find(record) == m_lastHandOut.end()) {
        delete record;   // never handed out: nobody can hold it
        return;
    }
    m_retired.push_back(record);
    FreeRetiredLocked();
}

LoginRecord* CLoginInterfaceImpl::HandOutLocked(LoginRecord* record) {
    if (!record) return nullptr;
    // Each hand-out takes the next stamp, and the record remembers only its latest one.
    m_lastHandOut[record] = ++m_handOuts;
    FreeRetiredLocked();
    return record;
}

void CLoginInterfaceImpl::FreeRetiredLocked() {
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        auto handedOut = m_lastHandOut.find(*it);
        // Kept while fewer than kHandOutGrace hand-outs have followed its last one. For example, a
        // record stamped 5 is freed once m_handOuts reaches 5 + kHandOutGrace.
        if (handedOut != m_lastHandOut.end() && m_handOuts - handedOut->second < kHandOutGrace) {
            ++it;
            continue;
        }
        // The stamp goes too, so a new record at the same address does not inherit it.
        if (handedOut != m_lastHandOut.end()) m_lastHandOut.erase(handedOut);
        delete *it;
        it = m_retired.erase(it);
    }
}

size_t CLoginInterfaceImpl::RetiredRecordCount() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_retired.size();
}

int CLoginInterfaceImpl::IsLogged(int type) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_records.find(type);
    // Gives 1 only when a record of that type exists and its logged field is non-zero.
    return found != m_records.end() && found->second->logged ? 1 : 0;
}

void CLoginInterfaceImpl::OnLogin(int type, CString account, CString password, CString wstgt, CString clientId) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Stored as the type 1 record with logged set before any answer arrives; the send runs
        // after the lock is released.
        StoreLocked(MakeRecord(1, 1, account, password, "", clientId));
    }
    m_sender(type, account, password, wstgt, clientId);
}

void CLoginInterfaceImpl::OnLoginResult(int ok, CString accountsJson, CString lastLogin, CString accountText,
                                        CString message) {
    // On failure the answer texts are cleared but the records stay, and the client still gets
    // message 1009.
    if (!ok) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_accountsJson.Empty();
            m_lastLogin.Empty();
        }
        if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_Login(1009, ok, message, 0, "");
        return;
    }

    int currentType;
    CString hallAccount;
    bool hasHallRecord;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_accountsJson = accountsJson;
        m_lastLogin = lastLogin;
        m_accountText = accountText;
        // Copies are taken under the lock so the host calls below run unlocked.
        currentType = m_currentType;
        auto hall = m_records.find(1);
        hasHallRecord = hall != m_records.end();
        if (hasHallRecord) hallAccount = hall->second->account;
    }

    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->NotifyWebLogin(currentType);
    // The sync layer copies the posted texts before the post returns (IMIVMessageSync).
    PostSync(WMU_SYNC_LOGIN_STATE, 1, reinterpret_cast<LPARAM>(lastLogin.GetString()));

    Json::Value accounts;
    bool parsed = ParseAccounts(accountsJson, accounts);
    bool hasFundAccount = false;
    // If the accounts do not parse, no 1019 message is sent.
    if (parsed) {
        AccountInfoBlock block;
        for (const Json::Value& account : accounts) {
            if (!account.isObject()) continue;
            std::string fundAccount = MemberText(account, "fund_account");
            // Set when any object has a non-empty fund_account, even one whose node maps to kind
            // 0.
            if (!fundAccount.empty()) hasFundAccount = true;
            int kind = KindOfSystemNode(atoi(MemberText(account, "sysnode_id").c_str()));
            if (kind) block.Add(kind, fundAccount.c_str());
        }
        AccountInfoBuffer bytes;
        // Sent only when serialization returns 0.
        if (block.Serialize(bytes, true) == 0) {
            if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface"))
                ipc->SendToClientByIPC_1019(bytes.GetData(), bytes.GetLength());
        }
    }

    // An empty account text posts the popup page; otherwise the no-fund notice is posted only when
    // no fund account was found and a type 1 record exists.
    if (accountText.IsEmpty()) {
        PostSync(WMU_SYNC_POPUP_PAGE, reinterpret_cast<WPARAM>(accountText.GetString()), 0);
    } else if (!hasFundAccount && hasHallRecord) {
        PostSync(WMU_SYNC_NO_FUND_ACCOUNT, reinterpret_cast<WPARAM>(hallAccount.GetString()), 0);
    }

    // The success message 1009 goes last, after the sync posts and the 1019 accounts message.
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_Login(1009, ok, message, 0, "");
}

LoginRecord* CLoginInterfaceImpl::FindByAccount(CString account) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& entry : m_records) {
        // The type 1 record is skipped; the first match in map order, which is the lowest type,
        // wins.
        if (entry.first != 1 && entry.second->account.Compare(account) == 0) return HandOutLocked(entry.second);
    }
    return nullptr;
}

LoginRecord* CLoginInterfaceImpl::GetRecord(int type) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_records.find(type);
    return found != m_records.end() ? HandOutLocked(found->second) : nullptr;
}

LoginRecord* CLoginInterfaceImpl::GetCurrentRecord() {
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_records.find(m_currentType);
    return found != m_records.end() ? HandOutLocked(found->second) : nullptr;
}

void CLoginInterfaceImpl::SetCurrentType(int type) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_currentType = type;
}

int CLoginInterfaceImpl::GetCurrentType() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_currentType;
}

int CLoginInterfaceImpl::HasRecord(int type, CString account) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_records.find(type);
    return found != m_records.end() && found->second->account.Compare(account) == 0 ? 1 : 0;
}

void CLoginInterfaceImpl::SetRecord(LoginRecord* record) {
    if (!record) return;
    std::lock_guard<std::mutex> hold(m_lock);
    StoreLocked(record);
}

void CLoginInterfaceImpl::SetRecordFields(int logged, int type, CString account, CString password, CString clientId) {
    // A logged value of 0 stores nothing and leaves the earlier record in place.
    if (!logged) return;
    std::lock_guard<std::mutex> hold(m_lock);
    StoreLocked(MakeRecord(type, logged, account, password, "", clientId));
}

void CLoginInterfaceImpl::GetFundAccount(CString& out) {
    Json::Value accounts;
    // The text is copied under the lock and parsed unlocked; out is left untouched when no account
    // has a fund_account.
    if (!ParseAccounts(GetStoredAccountsJson(), accounts)) return;
    for (const Json::Value& account : accounts) {
        if (!account.isObject()) continue;
        std::string fundAccount = MemberText(account, "fund_account");
        if (!fundAccount.empty()) {
            out = fundAccount.c_str();
            return;
        }
    }
}

void CLoginInterfaceImpl::OnLoginEx(int type, CString account, CString extra, CString password, CString clientId) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Stored under its own type; the OnLogin call below then also stores the type 1 record.
        StoreLocked(MakeRecord(type, 1, account, password, extra, clientId));
    }
    OnLogin(type, account, password, password, clientId);
}

void CLoginInterfaceImpl::Logout() {
    AccountInfoBlock empty;
    AccountInfoBuffer bytes;
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) {
        // An empty block is sent as 1020 only when it serializes.
        if (empty.Serialize(bytes, true) == 0) ipc->SendToClientByIPC_1020(bytes.GetData(), bytes.GetLength());
    }
    // The records are retired before the main dialog is told of the logout.
    ClearAll();
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->PostWebUnLogin();
    std::lock_guard<std::mutex> hold(m_lock);
    m_accountsJson.Empty();
    m_lastLogin.Empty();
}

void CLoginInterfaceImpl::OnHallAccountInfo(CString) {}

void CLoginInterfaceImpl::GetAccountsJson(CString& out) {
    CString joined;
    int count = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto& entry : m_records) {
            const LoginRecord& record = *entry.second;
            Json::Value object(Json::objectValue);
            // Every stored record is written, type 1 included, with its type as a string.
            object["bussitype"] = std::to_string(record.type);
            object["account"] = record.account.GetString();
            object["password"] = record.password.GetString();
            object["clientid"] = record.clientId.GetString();
            // Commas go between objects and each object ends with a newline, so two records give
            // {"extend":[{...}\n,{...}\n]}; with no records out is emptied.
            if (count++) joined += ",";
            joined += WriteCompactJson(object).c_str();
            joined += "\n";
        }
    }
    if (count)
        out.Format("{\"extend\":[%s]}", joined.GetString());
    else
        out.Empty();
}

void CLoginInterfaceImpl::SetPending(PendingFundOrder* order) {
    PendingFundOrder* before;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The orders are swapped under the lock and the old one is deleted outside it.
        before = m_pending;
        m_pending = order;
    }
    delete before;
}

void CLoginInterfaceImpl::ProcessPending() {
    PendingFundOrder* order = nullptr;
    CString account;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_pending) return;
        auto found = m_records.find(m_pending->business_type);
        // The order waits until a record of its business type exists.
        if (found == m_records.end()) return;
        account = found->second->account;
        order = m_pending;
        // Taken out under the lock so that each order is sent once.
        m_pending = nullptr;
    }
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->ShowTabPage(MAINTAB_TRADE);
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) {
        ipc->SendToClientByIPC_1017Double(order->business_type, account, order->code, order->direct,
                                          order->transcode, order->balance);
    }
    delete order;
}

void CLoginInterfaceImpl::ClearAll() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::map<int, LoginRecord*> cleared;
    // Each record is retired, so those handed out recently survive for the grace period.
    cleared.swap(m_records);
    for (auto& entry : cleared) RetireLocked(entry.second);
}

void CLoginInterfaceImpl::SendLoginRequestByIPC() {
    // Sends message 1005 with ok 1, empty texts and 0.
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_Login(1005, 1, "", 0, "");
}

CString CLoginInterfaceImpl::GetStoredAccountsJson() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_accountsJson;
}

CString CLoginInterfaceImpl::GetLastLoginText() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lastLogin;
}

CString CLoginInterfaceImpl::GetAccountText() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_accountText;
}
