// The local functions of "callDating_FuncAdapter" (ids 100 to 108).
#include "WebPageDHTMLDialog.h"

#include <cstdlib>

#include "AccountInfoBlock.h"
#include "HostBinding.h"
#include "JsonText.h"
#include "WebAddress.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"

namespace {

// The cast does no type check, so the registered name and T must match; callers test the result
// for null before using it.
template <class T>
T* Lookup(const char* name) {
    return static_cast<T*>(HostGetObject(name, ""));
}

// The text's "extend" array when it parses and holds at least one element.
bool ReadExtend(const char* json, Json::Value& extend) {
    Json::Value root;
    if (!ParseJsonText(json, root) || !root.isObject()) return false;
    // extend is assigned even when it is empty or is not an array; callers use it only after a
    // true result.
    extend = root["extend"];
    return extend.isArray() && !extend.empty();
}

std::string Text(const Json::Value& element, const char* name) {
    if (!element.isObject()) return std::string();
    const Json::Value& member = element[name];
    if (member.isNull()) return std::string();
    return member.asString();   // another type than text: jsoncpp's conversion, or an exception
}

void SelectTradeTab() {
    if (IDlgMgrInterface* pages = Lookup<IDlgMgrInterface>("IDlgMgrInterface")) pages->SelectTab(MAINTAB_TRADE);
}

}  // namespace

// Both interfaces are looked up once per call, and each case skips the step that needs one when it
// is absent; most cases read the first element of the text's "extend" array.
void CWebPageDHTMLDialog::RunLocalFunction(unsigned int functionId, const char* json) {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface");
    Json::Value extend;
    switch (functionId) {
    case FUNC_QUERY_ACCOUNTS: {
        CString accounts;
        if (login) login->GetAccountsJson(accounts);
        // An empty list, which is also what a missing login interface gives, asks the client for
        // accounts through IPC 1014 instead of answering the page; a non-empty list goes back at
        // once as WEBFUNC_ACCOUNTS (201).
        if (accounts.IsEmpty()) {
            if (ipc) ipc->SendToClientByIPC_1014();
        } else {
            CallWebFuncAdapter(WEBFUNC_ACCOUNTS, accounts);
        }
        break;
    }
    case FUNC_OPEN_ACCOUNT: {
        if (!ReadExtend(json, extend)) break;
        // A first element that is not an object gives type 0 and, through Text, an empty account.
        int type = extend[0].isObject() ? extend[0]["type"].asInt() : 0;
        CString account = Text(extend[0], "account").c_str();
        if (!ipc) break;
        // A login record for the type and account sends IPC 1012; anything else sends IPC 1005;
        // both carry that type and account.
        if (login && login->HasRecord(type, account))
            ipc->SendToClientByIPC_1012(type, account);
        else
            ipc->SendToClientByIPC_1005(type, account);
        break;
    }
    case FUNC_GET_ACCOUNTS: {
        CString accounts;
        if (login) login->GetAccountsJson(accounts);
        // Unlike FUNC_QUERY_ACCOUNTS, the list is sent to the page even when it is empty.
        CallWebFuncAdapter(WEBFUNC_ACCOUNTS, accounts);
        break;
    }
    case FUNC_LOGIN_RESULT:
        if (!ReadExtend(json, extend)) break;
        // Success needs bSuccess to read as "1" through Text; then the main dialog reloads every
        // page.
        if (Text(extend[0], "bSuccess") == "1") {
            if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->ReflashAllPage();
        }
        break;
    case FUNC_SWITCH_ACCOUNT: {
        if (!ReadExtend(json, extend)) break;
        CString account = Text(extend[0], "account").c_str();
        Text(extend[0], "type");
        // The type sent with 1012 comes from the record found by account alone.
        LoginRecord* record = login ? login->FindByAccount(account) : nullptr;
        if (record && ipc) ipc->SendToClientByIPC_1012(record->type, account);
        break;
    }
    case FUNC_OPEN_URL:
        if (!ReadExtend(json, extend)) break;
        OpenInSystemBrowser(Text(extend[0], "url").c_str());
        break;
    case FUNC_SEND_ACCOUNT_INFO: {
        if (!ReadExtend(json, extend)) break;
        AccountInfoBlock block;
        // Each element adds its account to the block: type "2" under 1, type "3" under 4, and
        // other types are skipped; for example
        // [{"account":"A","type":"2"},{"account":"B","type":"5"}] adds only A.
        for (const Json::Value& element : extend) {
            std::string account = Text(element, "account");
            int type = atoi(Text(element, "type").c_str());
            if (type == 2) block.Add(1, account.c_str());
            if (type == 3) block.Add(4, account.c_str());
        }
        AccountInfoBuffer bytes;
        // Nothing is sent when serialisation returns nonzero.
        if (block.Serialize(bytes, true) == 0 && ipc) ipc->SendToClientByIPC_1019(bytes.GetData(), bytes.GetLength());
        break;
    }
    case FUNC_OPEN_BUSINESS:
    case FUNC_OPEN_BUSINESS_LOGIN: {
        if (!ReadExtend(json, extend)) break;
        // The business type is read from the last element of extend; a missing or empty value ends
        // the call.
        std::string value = Text(extend[extend.size() - 1], "businesstype");
        if (value.empty()) break;
        int type = atoi(value.c_str());
        if (functionId == FUNC_OPEN_BUSINESS) {
            // For 107 only, page type 1 maps to 2 and 4 to 3 before the login check; 108 uses the
            // number as given, so "1" with 107 checks IsLogged(2).
            if (type == 1) type = 2;
            else if (type == 4) type = 3;
        }
        // When logged in, the trade tab is selected and for 107 the whole json goes out through
        // 1026; otherwise IPC 1005 is sent with type 0 and an empty account.
        if (login && login->IsLogged(type)) {
            SelectTradeTab();
            if (functionId == FUNC_OPEN_BUSINESS && ipc) ipc->SendToClientByIPC_1026(json);
        } else if (ipc) {
            ipc->SendToClientByIPC_1005(0, CString());
        }
        break;
    }
    default:
        break;
    }
}
