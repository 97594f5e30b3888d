// Stand-ins for the objects the IPC adapter looks up by name ("MainDlgObj", "ILoginInterface",
// "IOTHERINTERFACE", "MIVMessageSync"). Each writes what it was asked into one call record, from
// any thread, as "<object>.<call>(<arguments>)".
#pragma once

#include <windows.h>

#include <string>

#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/CallRecord.h>
#include <shellfakes/NullObjects.h>

namespace linktest {

using shellfakes::CallRecord;
using shellfakes::Calls;

std::string WindowText(HWND window);  // the handle as the decimal the wire carries

class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    HWND window = nullptr;  // what GetHwnd answers

    void ShowTabPage(int tab) override;
    void SetClientWindow(HWND window) override;
    void AttachProcessWindow(HWND window) override;
    HWND GetHwnd() override { return window; }
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class FakeLogin : public shellfakes::NullLogin {
public:
    void SetCurrentType(int type) override;
    void OnLoginEx(int type, CString account, CString extra, CString password, CString clientId) override;
    void Logout() override;
    void OnHallAccountInfo(CString accountText) override;
};

class FakeOther : public shellfakes::NullOther {
public:
    void SaveMycode(CString json, BOOL fromClient) override;
};

class FakeMessageSync : public IMIVMessageSync {
public:
    LRESULT SendSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace linktest
