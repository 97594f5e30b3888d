// An application object over the test host's registry, with recording fakes for every part it
// creates; the host's names without a dot go to the application's own table.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TavlenApp.h"
#include "recording_fakes.h"

namespace shelltest {

typedef std::vector<std::string> Calls;

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The parts as the application will create them; tests change the settings before Make().
    ShellParts RecordingParts();
    void Make(ShellParts parts);
    void Make() { Make(RecordingParts()); }
    // Handles every message waiting for this thread; thread messages without a window are recorded
    // as "thread.<message>(<wParam>)".
    void Pump();
    HWND SyncWindow() const;

    std::unique_ptr<CTavlenApp> app;
    FakeMainDlg mainDlg;
    BOOL ipcInit = TRUE;
    int toolLoad = 1;
    int netResult = 0;
    bool splashFails = false;
    bool withSplash = false;
    std::unique_ptr<FakeSplashThread> splash;
    bool exited = false;
};

}  // namespace shelltest
