// The built Tavlen.exe run from a program folder of its own: it ends a quote client left from an
// earlier run and starts its own with the exact command line.
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>

#include "launcher_fixture.h"
#include <testsupport/ChildProcess.h>
#include <testsupport/MiddlewareConfig.h>
#include <testsupport/ProgramFiles.h>
#include <testsupport/Files.h>

namespace launchertest {
namespace {

const DWORD kShellWaitMs = 30000;

class ShellChildrenTest : public ScratchProgramTest {
protected:
    void SetUp() override {
        for (const std::string& file : testsupport::ShellProgramFiles())
            ASSERT_TRUE(scratch.CopyFromBuild(file)) << file;
        CopyBuilt("SoftwareCenter\\kvrn\\Tavlen.exe");
        // No middleware: whatever serves the built configuration's port on this machine is not ours.
        ASSERT_TRUE(middleware.Valid());
        ASSERT_TRUE(testsupport::WriteMiddlewareConfig(Root(), middleware.Servers()));
    }
    std::string QuoteFolder() const { return Root() + "SoftwareCenter\\kvrn\\"; }
    std::string Log() const { return testsupport::ReadWholeFile(Root() + "log\\Tavlen.log"); }

    testsupport::RefusingAddress middleware;
};

TEST_F(ShellChildrenTest, EndsTheLeftOverQuoteClientAndStartsItsOwn) {
    testsupport::ChildProcess leftOver(QuoteFolder() + "Tavlen.exe", "left over");
    ASSERT_EQ(leftOver.Id(), WaitForStartRecord(QuoteFolder()).processId);

    testsupport::ChildProcess shell(Root() + "Tavlen.exe");
    ASSERT_TRUE(shell.Started());
    EXPECT_TRUE(leftOver.WaitForExit(kShellWaitMs)) << "the shell ends a quote client left from an earlier run";
    HWND sync = testsupport::WaitForWindowOf(shell.Id(), "MIVSyncWindow", kShellWaitMs);
    ASSERT_NE(nullptr, sync);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Log().find("成功启动行情客户端。") != std::string::npos; },
                                       kShellWaitMs));

    EXPECT_EQ(std::string::npos, Log().find("无法找到调试配置信息实现接口！"));
    StartRecord started = WaitForStartRecord(QuoteFolder(), 2);
    {
        const std::regex expected(" Runbymiv=1 ServerName=[^ ]* CfgName=RW nomenu=true notlogin=true disable_crush=0");
        EXPECT_TRUE(std::regex_match(started.commandLine, expected)) << started.commandLine;
        EXPECT_EQ(QuoteFolder().substr(0, QuoteFolder().size() - 1), started.folder);
        EXPECT_EQ(SW_HIDE, started.show);
    }

    // The software manager's leave-for-upgrade request closes the shell in order.
    PostMessageA(sync, RegisterWindowMessageA("WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"), 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(shell.WaitForExit(kShellWaitMs, &code));
    EXPECT_EQ(0u, code);

    EXPECT_TRUE(IsRunning(started.processId)) << "the quote client outlives the shell";
}

}  // namespace
}  // namespace launchertest
