// CLoginInterfaceImpl ("ILoginInterface"): who is logged in. One login record per business
// type, the texts of the last successful middleware login and a fund order waiting for a trade
// login; logins come from the quote client (IPC thread) and their results from the middleware
// (SDK callback thread).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "shell/IMIVLoginInterface.h"

// Sends the middleware login (business type, account, password, wstgt, client id).
typedef std::function<int(int, CString, CString, CString, CString)> LoginSender;

class CLoginInterfaceImpl : public IMIVLoginInterface {
public:
    // An empty sender sends through the process's middleware centre.
    explicit CLoginInterfaceImpl(LoginSender sender = LoginSender());
    ~CLoginInterfaceImpl() override;
    CLoginInterfaceImpl(const CLoginInterfaceImpl&) = delete;
    CLoginInterfaceImpl& operator=(const CLoginInterfaceImpl&) = delete;

    int IsLogged(int type) override;
    void OnLogin(int type, CString account, CString password, CString wstgt, CString clientId) override;
    void OnLoginResult(int ok, CString accountsJson, CString lastLogin, CString accountText, CString message) override;
    LoginRecord* FindByAccount(CString account) override;
    LoginRecord* GetRecord(int type) override;
    LoginRecord* GetCurrentRecord() override;
    void SetCurrentType(int type) override;
    int GetCurrentType() override;
    int HasRecord(int type, CString account) override;
    void SetRecord(LoginRecord* record) override;
    void SetRecordFields(int logged, int type, CString account, CString password, CString clientId) override;
    void GetFundAccount(CString& out) override;
    void OnLoginEx(int type, CString account, CString extra, CString password, CString clientId) override;
    void Logout() override;
    void OnHallAccountInfo(CString accountText) override;
    void GetAccountsJson(CString& out) override;
    void SetPending(PendingFundOrder* order) override;
    void ProcessPending() override;
    void ClearAll() override;
    void SendLoginRequestByIPC() override;

    // The texts of the last successful login (copies).
    CString GetStoredAccountsJson();
    CString GetLastLoginText();
    CString GetAccountText();

    // Records kept after they were replaced or cleared (tests: the number stays bounded).
    size_t RetiredRecordCount();

    // A record handed out stays readable until this many later hand-outs: callers (the UI
    // thread's handlers) use a record for the length of one handler and ask for few in it.
    static const unsigned kHandOutGrace = 16;

private:
    // Stores the record under its type; the caller holds the lock.
    void StoreLocked(LoginRecord* record);
    // A record leaves the map: freed at once unless a caller was given it lately.
    void RetireLocked(LoginRecord* record);
    // Notes a hand-out and frees the retired records whose grace has run out.
    LoginRecord* HandOutLocked(LoginRecord* record);
    void FreeRetiredLocked();

    LoginSender m_sender;
    std::mutex m_lock;  // guards everything below; never held while calling out
    std::map<int, LoginRecord*> m_records;
    // Records replaced or cleared while a caller may still hold them, and when each record was
    // last handed out (by the running count of hand-outs).
    std::vector<LoginRecord*> m_retired;
    std::map<const LoginRecord*, unsigned long long> m_lastHandOut;
    unsigned long long m_handOuts = 0;
    CString m_accountsJson;
    CString m_lastLogin;
    CString m_accountText;
    int m_currentType = 0;
    PendingFundOrder* m_pending = nullptr;
};
