// The login state ("ILoginInterface"): one login record per business type, the texts of the
// last middleware login and a fund order waiting for a trade login.
#pragma once

#include <windows.h>

#include "fw/String.h"

struct LoginRecord {
    int type = 0;
    int logged = 0;
    CString account;
    CString password;
    CString extra;
    CString clientId;
};

// A fund purchase waiting for a trade login.
struct PendingFundOrder {
    int business_type = 0;
    int direct = 0;
    double balance = 0;
    CString func_account;
    CString code;
    CString transcode;
};

class IMIVLoginInterface {
public:
    virtual int IsLogged(int type) = 0;
    virtual void OnLogin(int type, CString account, CString password, CString wstgt, CString clientId) = 0;
    virtual void OnLoginResult(int ok, CString accountsJson, CString lastLogin, CString accountText,
                               CString message) = 0;
    virtual LoginRecord* FindByAccount(CString account) = 0;
    virtual LoginRecord* GetRecord(int type) = 0;
    virtual LoginRecord* GetCurrentRecord() = 0;
    virtual void SetCurrentType(int type) = 0;
    virtual int GetCurrentType() = 0;
    virtual int HasRecord(int type, CString account) = 0;
    // Takes ownership of record.
    virtual void SetRecord(LoginRecord* record) = 0;
    virtual void SetRecordFields(int logged, int type, CString account, CString password, CString clientId) = 0;
    virtual void GetFundAccount(CString& out) = 0;
    virtual void OnLoginEx(int type, CString account, CString extra, CString password, CString clientId) = 0;
    virtual void Logout() = 0;
    virtual void OnHallAccountInfo(CString accountText) = 0;
    virtual void GetAccountsJson(CString& out) = 0;
    // Takes ownership of order.
    virtual void SetPending(PendingFundOrder* order) = 0;
    virtual void ProcessPending() = 0;
    virtual void ClearAll() = 0;
    virtual void SendLoginRequestByIPC() = 0;
    virtual ~IMIVLoginInterface() {}
};
