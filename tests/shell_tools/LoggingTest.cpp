// What the tool object writes to the program's log: its error lines, and never a password.
#include "ToolFixture.h"

namespace tooltest {
namespace {

// GetEnableExitConfirmation answers 1 before othercfg.xml is written. After a closecfg element
// with no children is written and Make() is called, GetClientExitOptional answers 0. The log is
// read only after both calls, so it must hold each getter's own line, with code -2 for one and -4
// for the other.
TEST_F(ToolLogging, ExitOptionErrorsAreLoggedWithTheirCode) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    EXPECT_EQ(1, tool->GetEnableExitConfirmation());
    WriteConfig("othercfg.xml", "<config><closecfg /></config>");
    Make();
    EXPECT_EQ(0, tool->GetClientExitOptional());
    std::string log = testsupport::ReadWholeFile(logFile);
    EXPECT_NE(std::string::npos,
              log.find("CMIVToolInterfaceImpl::GetEnableExitConfirmation 处理退出配置出现错误。Error Code[-2]"))
        << log;
    EXPECT_NE(std::string::npos,
              log.find("CMIVToolInterfaceImpl::GetClientExitOptional 处理退出配置出现错误。Error Code[-4]"))
        << log;
}

// The password is read plain and set anew, then read again, all with debug logging enabled. Both
// the stored value and the new one contain "Secret", so the final search covers either of them
// leaking.
TEST_F(ToolLogging, ProxyPasswordNeverReachesTheLog) {
    ASSERT_NE(0, client->IsEnabled(LOG_DEBUG));
    WriteConfig("setting.xml", "<config><server><proxy user_pswd=\"PlainOldSecret\" /></server></config>");
    ProxyConfig proxy;
    ASSERT_EQ(1, tool->GetProxy(&proxy));
    strcpy(proxy.user_pswd, "NewSecretWord");
    ASSERT_EQ(1, tool->SetProxy(&proxy));
    ASSERT_EQ(1, tool->GetProxy(&proxy));
    EXPECT_EQ(0, tool->SetProxy(nullptr));
    tool->SaveMycode("not a list", FALSE);  // something is logged meanwhile
    tool->GetEnableExitConfirmation();

    std::string log = testsupport::ReadWholeFile(logFile);
    // An empty log would make the absence check below pass without proving anything, hence the
    // extra logging calls above.
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(std::string::npos, log.find("Secret")) << log;
}

}  // namespace
}  // namespace tooltest
