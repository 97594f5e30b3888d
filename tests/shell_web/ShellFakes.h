// Recording stand-ins of the named objects the browsers look up, registered in the test host by
// the fixture; every call is written to one shared record, "<object>.<call>(<args>)".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BrowserFakes.h"
#include "shell/IMIVDebugConfig.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/NullObjects.h>

namespace webtest {

// The shared record that Record appends to, in call order.
std::vector<std::string>& Calls();
// The calls that start with prefix.
std::vector<std::string> CallsOf(const std::string& prefix);
void Record(const std::string& call);

// Each switch is a public field a test sets before the browser asks; all are off by default except
// the error catcher, and the last two answers are always FALSE.
class FakeDebugConfig : public IMIVDebugConfig {
public:
    BOOL showMessage = FALSE, f1 = FALSE, f5 = FALSE, contextMenu = FALSE, catcher = TRUE;
    BOOL GetEnableBrowserShowMessage() override { return showMessage; }
    BOOL GetEnableBrowserF1() override { return f1; }
    BOOL GetEnableBrowserF5() override { return f5; }
    BOOL GetEnableBrowserContextMenu() override { return contextMenu; }
    BOOL GetEnableBrowserJSErrorCatcher() override { return catcher; }
    BOOL GetDisableCrushCatch() override { return FALSE; }
    BOOL GetEnableConfigSecrity() override { return FALSE; }
};

// Tab 1 is current and no window is known until a test sets them; each action only writes its
// record entry.
class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    int currentTab = 1;
    HWND window = nullptr;
    int GetCurrentTab() override { return currentTab; }
    HWND GetHwnd() override { return window; }
    void ShowTabPage(int tab) override { Record("main.ShowTabPage(" + std::to_string(tab) + ")"); }
    void SetPageLoaded(int tab, char flag) override {
        Record("main.SetPageLoaded(" + std::to_string(tab) + "," + std::to_string(flag) + ")");
    }
    void ReflashAllPage() override { Record("main.ReflashAllPage()"); }
    void UnLoginAllPage() override { Record("main.UnLoginAllPage()"); }
    void NavigateTab(int tab, CString url) override {
        Record("main.NavigateTab(" + std::to_string(tab) + "," + url.GetString() + ")");
    }
    void ReloadTabPage(int tab) override { Record("main.ReloadTabPage(" + std::to_string(tab) + ")"); }
    // Numbers are written in decimal; the answer is always 1.
    LRESULT PostMessage(UINT msg, WPARAM w, LPARAM l) override {
        Record("main.PostMessage(" + std::to_string(msg) + "," + std::to_string(w) + "," + std::to_string(l) + ")");
        return 1;
    }
};

// Login records are kept by type; AddRecord fills them in.
class FakeLogin : public shellfakes::NullLogin {
public:
    std::map<int, LoginRecord> records;
    std::string accountsJson;
    // An unknown type counts as not logged in.
    int IsLogged(int type) override {
        auto found = records.find(type);
        return found != records.end() && found->second.logged;
    }
    // The pointer goes into the map and stays valid while that entry is neither erased nor
    // replaced.
    LoginRecord* GetRecord(int type) override {
        auto found = records.find(type);
        return found == records.end() ? nullptr : &found->second;
    }
    // Answers the first match in type order, or null.
    LoginRecord* FindByAccount(CString account) override {
        for (auto& entry : records)
            if (entry.second.account == account) return &entry.second;
        return nullptr;
    }
    // True only when a record of that type exists and its account is the one given.
    int HasRecord(int type, CString account) override {
        LoginRecord* record = GetRecord(type);
        return record && record->account == account;
    }
    void GetAccountsJson(CString& out) override { out = accountsJson.c_str(); }
    void OnLoginEx(int type, CString account, CString extra, CString password, CString clientId) override {
        Record("login.OnLoginEx(" + std::to_string(type) + "," + account.GetString() + "," + extra.GetString() + "," +
               password.GetString() + "," + clientId.GetString() + ")");
    }
    // Overwritten by each SetPending call.
    double pendingBalance = 0;   // the last waiting order's balance
    // Takes the order over: it is deleted after being recorded, so a test must hand in an order
    // made with new.
    void SetPending(PendingFundOrder* order) override {
        pendingBalance = order->balance;
        char text[256];
        // The balance is written with two decimals, so 12.5 becomes "12.50".
        snprintf(text, sizeof(text), "login.SetPending(%d,%d,%.2f,%s,%s,%s)", order->business_type, order->direct,
                 order->balance, order->func_account.GetString(), order->code.GetString(),
                 order->transcode.GetString());
        Record(text);
        delete order;
    }
    // Creates the record for type or overwrites every field of an existing one.
    void AddRecord(int type, int logged, const char* account, const char* password, const char* clientId) {
        LoginRecord& record = records[type];
        record.type = type;
        record.logged = logged;
        record.account = account;
        record.password = password;
        record.clientId = clientId;
    }
};

// Each call writes its record entry and answers 0.
class FakeIPC : public shellfakes::NullIPC {
public:
    std::vector<unsigned char> lastBlock;
    int SendToClientByIPC_1005(int type, CString account) override {
        Record("ipc.1005(" + std::to_string(type) + "," + account.GetString() + ")");
        return 0;
    }
    int SendToClientByIPC_1014() override { Record("ipc.1014()"); return 0; }
    int SendToClientByIPC_1012(int type, CString account) override {
        Record("ipc.1012(" + std::to_string(type) + "," + account.GetString() + ")");
        return 0;
    }
    // Set by both forms of 1017.
    double lastBalance = 0;   // the last 1017's balance as it was handed over
    // The float slot is for outside callers: the shell's own orders never take it ("1017f").
    int SendToClientByIPC_1017(int type, CString account, CString code, int direct, CString transcode,
                               float balance) override {
        // The float is widened to double on the way; the distinct name lets a test tell which form
        // was called.
        return Record1017("ipc.1017f", type, account, code, direct, transcode, balance);
    }
    int SendToClientByIPC_1017Double(int type, CString account, CString code, int direct, CString transcode,
                                     double balance) override {
        return Record1017("ipc.1017", type, account, code, direct, transcode, balance);
    }
    // Shared by both 1017 forms; the text rounds to two decimals while lastBalance keeps the full
    // value, so any float error shows only in lastBalance.
    int Record1017(const char* name, int type, CString account, CString code, int direct, CString transcode,
                   double balance) {
        char text[256];
        snprintf(text, sizeof(text), "%s(%d,%s,%s,%d,%s,%.2f)", name, type, account.GetString(), code.GetString(),
                 direct, transcode.GetString(), balance);
        Record(text);
        lastBalance = balance;
        return 0;
    }
    // The float price is written with two decimals.
    int SendToClientByIPC_1011(int market, CString code, int direction, float price, int hands) override {
        char text[256];
        snprintf(text, sizeof(text), "ipc.1011(%d,%s,%d,%.2f,%d)", market, code.GetString(), direction, price, hands);
        Record(text);
        return 0;
    }
    int SendToClientByIPC_1024(int type, CString account, int market, CString code, int direction, float price,
                               int hands) override {
        char text[256];
        snprintf(text, sizeof(text), "ipc.1024(%d,%s,%d,%s,%d,%.2f,%d)", type, account.GetString(), market,
                 code.GetString(), direction, price, hands);
        Record(text);
        return 0;
    }
    // Keeps a copy of the bytes; a count of 0 empties lastBlock and records "ipc.1019(0)".
    int SendToClientByIPC_1019(const BYTE* bytes, int count) override {
        lastBlock.assign(bytes, bytes + count);
        Record("ipc.1019(" + std::to_string(count) + ")");
        return 0;
    }
    int SendToClientByIPC_1026(CString params) override {
        Record(std::string("ipc.1026(") + params.GetString() + ")");
        return 0;
    }
    int SendToClientByIPC_SelfCode(CString list) override {
        Record(std::string("ipc.SelfCode(") + list.GetString() + ")");
        return 0;
    }
};

// "IDlgMgrInterface" with a page table, and "IOTHERINTERFACE" with a code list.
class FakeTool : public IDlgMgrInterface, public shellfakes::NullOtherOf<IOtherInterface> {
public:
    // Page configurations by key, filled in by AddPage.
    std::map<std::string, WebPageConfig> pages;
    // Answered by FetchMycode until a test changes it: JSON with an empty "extend" list.
    std::string codes = "{\"extend\":[]}";

    void CreateProcessHolder() override {}
    void SelectTab(int tab) override { Record("tool.SelectTab(" + std::to_string(tab) + ")"); }
    void Reserved2(int) override {}
    void Reserved3() override {}
    // Null for an unknown key; otherwise a pointer into the map.
    WebPageConfig* GetWebPageConfig(CString key) override {
        auto found = pages.find(key.GetString());
        return found == pages.end() ? nullptr : &found->second;
    }

    void SaveMycode(CString json, BOOL fromClient) override {
        // The BOOL is written as a number, 0 or 1 for FALSE and TRUE.
        Record(std::string("tool.SaveMycode(") + json.GetString() + "," + std::to_string(fromClient) + ")");
    }
    void FetchMycode(CString& out) override { out = codes.c_str(); }
    void OnWebMessage(int id, const char* json) override {
        // A null json is recorded as an empty text.
        Record("tool.OnWebMessage(" + std::to_string(id) + "," + (json ? json : "") + ")");
    }

    // Creates the page for key or replaces its address, visitor page, goto page and tab keys.
    void AddPage(const char* key, const char* url, const char* visitor, const char* gotoPage,
                 std::vector<CString> tabkeys) {
        WebPageConfig& page = pages[key];
        page.pageurl = url;
        page.visitorpage = visitor;
        page.gotopage = gotoPage;
        page.tabkeys = std::move(tabkeys);
    }
};

// The firm's host every test page uses, and its trusted https address.
extern const char kFirmHost[];
std::string FirmPage(const std::string& path);

// Registers the stand-ins, trusts kFirmHost and injects the fake browser; undone at the end.
class WebFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A hidden top-level window that parents the browsers of a test.
    HWND Parent() const { return m_parent; }
    // An MFC object for the same handle as Parent().
    CWnd* ParentWnd() const { return CWnd::FromHandle(m_parent); }

    // Google Test makes a new fixture for each test, so these objects start fresh each time.
    FakeBrowser browser;
    FakeDebugConfig debug;
    FakeMainDlg main;
    FakeLogin login;
    FakeIPC ipc;
    FakeTool tool;

private:
    // Null until SetUp runs; TearDown destroys it only when it is set.
    HWND m_parent = nullptr;
};

}  // namespace webtest
