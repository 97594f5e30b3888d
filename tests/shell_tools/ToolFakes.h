// Stand-ins for the objects the tool object looks up by name ("MainDlgObj", "IIPCInterface",
// "MIVGlobalConfig", "MIVDebugConfig"), each recording what it was asked.
#pragma once

#include <string>
#include <vector>

#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMainDlg.h"
#include <shellfakes/NullObjects.h>
#include <shellfakes/PlainFilesDebugConfig.h>

namespace tooltest {

// Each forwarded page call is recorded as text so tests can compare the exact calls and their
// order; the two message sends answer -1 and reach no window.
class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    // This fake only appends to the list, so its size counts every page call since the fixture
    // built the fake.
    std::vector<std::string> calls;

    void CreateProcessHolder() override { calls.push_back("CreateProcessHolder"); }
    // The tab number is part of the record, so "SelectTab(3)" and "SelectTab(2)" count as
    // different calls.
    void SelectTab(int tab) override { calls.push_back("SelectTab(" + std::to_string(tab) + ")"); }
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT, WPARAM, LPARAM) override { return -1; }
};

class FakeIPC : public shellfakes::NullIPC {
public:
    std::vector<std::string> calls;

    // The market and code are kept in the record, and every send reports 0.
    int SendToClientByIPC_4005(int market, CString code) override {
        calls.push_back("4005(" + std::to_string(market) + "," + code.GetString() + ")");
        return 0;
    }
};

class FakeGlobalConfig : public shellfakes::NullGlobalConfig {
public:
    CString regeditKey;

    // Returns whatever the test stored, an empty key included, so the test chooses which uninstall
    // key the version lookup opens.
    CString GetRegeditKey() override { return regeditKey; }
};

using shellfakes::PlainFilesDebugConfig;

}  // namespace tooltest
