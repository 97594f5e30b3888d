/*
 * Fakes for the shell's main dialog, login, other-data and message-sync objects that only add one
 * line per call to Calls(), in the form object.method(arguments), for tests to look for as exact
 * text. Windows appear as their handle value cut to int, numbers joined by commas, and strings as
 * they stand, so an empty CString leaves an empty slot, as in login.OnLoginEx(1,real,,y,).
 * PostMessage and PostSyncMessage return TRUE, SendSyncMessage 0.
 */
#include "LinkFakes.h"

namespace linktest {

namespace {

std::string Numbers(long long a, long long b, long long c) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
}

}  // namespace

// Cutting the handle to int gives the text the tests build from the same function.
std::string WindowText(HWND window) { return std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(window))); }

void FakeMainDlg::ShowTabPage(int tab) { Calls().Add("main.ShowTabPage(" + std::to_string(tab) + ")"); }

void FakeMainDlg::SetClientWindow(HWND window) { Calls().Add("main.SetClientWindow(" + WindowText(window) + ")"); }

void FakeMainDlg::AttachProcessWindow(HWND window) {
    Calls().Add("main.AttachProcessWindow(" + WindowText(window) + ")");
}

LRESULT FakeMainDlg::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // wParam is cast so all three numbers go through the same formatting.
    Calls().Add("main.PostMessage(" + Numbers(msg, static_cast<long long>(wParam), lParam) + ")");
    return TRUE;
}

void FakeLogin::SetCurrentType(int type) { Calls().Add("login.SetCurrentType(" + std::to_string(type) + ")"); }

void FakeLogin::OnLoginEx(int type, CString account, CString extra, CString password, CString clientId) {
    Calls().Add("login.OnLoginEx(" + std::to_string(type) + "," + account.GetString() + "," + extra.GetString() +
                "," + password.GetString() + "," + clientId.GetString() + ")");
}

void FakeLogin::Logout() { Calls().Add("login.Logout"); }

void FakeLogin::OnHallAccountInfo(CString accountText) {
    Calls().Add(std::string("login.OnHallAccountInfo(") + accountText.GetString() + ")");
}

void FakeOther::SaveMycode(CString json, BOOL fromClient) {
    Calls().Add(std::string("other.SaveMycode(") + json.GetString() + "," + std::to_string(fromClient) + ")");
}

LRESULT FakeMessageSync::SendSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    Calls().Add("sync.SendSyncMessage(" + Numbers(msg, static_cast<long long>(wParam), lParam) + ")");
    return 0;
}

int FakeMessageSync::PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    Calls().Add("sync.PostSyncMessage(" + Numbers(msg, static_cast<long long>(wParam), lParam) + ")");
    return TRUE;
}

}  // namespace linktest
