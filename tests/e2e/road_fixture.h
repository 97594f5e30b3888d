// The three programs of a customer's road, each a process of its own in scratch folders: the
// middleware simulator, the built Tavlen.exe and the quote client stand-in it starts.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <testsupport/ChildProcess.h>
#include <testsupport/ScratchFolder.h>

#include "middleware_sim.h"

namespace e2e {

const DWORD kWaitMs = 60000;

// The middleware's answers: one hall account with password "road-pass", minimum version 1.0.0,
// and the push "notice" (a company notice titled 公告 with the text 今日公告).
extern const char kScenario[];

// The installed version the shell compares with the middleware's minimum, as an installer
// records it; removed again at the end.
class InstalledVersion {
public:
    InstalledVersion();
    ~InstalledVersion();
};

// A child window of a visible window of the shell: the one with that text, or (text NULL) one
// that belongs to another program, as the adopted quote client's window does.
HWND FindInShell(DWORD shell, const char* text);
// The visible main window of the shell (the one holding the login button), or NULL.
HWND FindMainWindow(DWORD shell);

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The shell reads the middleware's address from config\config.xml, in its secured form.
    void PointAtSimulator(const middlewaresim::CMiddlewareSim& sim);
    // The client stand-in answers a login request with 1008 and this password; loginAtStart: it
    // also sends it unasked once the shell has taken it.
    void ClientLogsInWith(const std::string& password, bool loginAtStart = true);
    // What the client stand-in received and did, one line each.
    std::string ClientRecord() const;
    // The IPC server's name the client was started with (once it connected).
    std::string ServerName() const;
    // How often the client's record holds the text.
    int CountInClientRecord(const std::string& text) const;
    // The software manager's leave-for-upgrade request closes the shell in order; TRUE when it left.
    bool CloseShell(testsupport::ChildProcess& shell);

    InstalledVersion version;
    testsupport::ScratchFolder program{"登录全程"};
    testsupport::ScratchFolder simFolder{"中间件"};
};

}  // namespace e2e
