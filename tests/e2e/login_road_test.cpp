// The customer's login road across three programs: the quote client stand-in sends the account
// and password from its login box (1008), the shell logs in at the middleware simulator and
// answers the client with 1009; a wrong password comes back as error_code 1, and so does a login
// whose middleware link drops under it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <testsupport/Files.h>

#include "road_fixture.h"

namespace e2e {
namespace {

using testsupport::ChildProcess;

class LoginRoadTest : public RoadTest {
protected:
    // The command line and the C runtime's argv[0] of the client's last start, as the stand-in
    // wrote them ("<id>\t<show>\t<command line>\t<folder>\t<argv[0]>", records ended by a zero).
    std::pair<std::string, std::string> LastClientStart() const {
        const std::string text = testsupport::ReadWholeFile(program.Path() + "SoftwareCenter\\kvrn\\command_line.txt");
        size_t end = text.rfind('\0');
        if (end == std::string::npos) return {};
        size_t begin = text.rfind('\0', end - 1);
        begin = (begin == std::string::npos || end == 0) ? 0 : begin + 1;
        std::vector<std::string> fields;
        size_t at = begin;
        for (size_t tab; (tab = text.find('\t', at)) < end; at = tab + 1) fields.push_back(text.substr(at, tab - at));
        fields.push_back(text.substr(at, end - at));
        if (fields.size() != 5) return {};
        return {fields[2], fields[4]};
    }
};

TEST_F(LoginRoadTest, AGoodPasswordEndsInSuccessAndAWrongOneInError) {
    struct Case {
        const char* password;
        const char* answer;
    } cases[] = {
        {"road-pass", "1009\terror_code=i:0"},
        {"wrong-pass", "1009\terror_code=i:1"},
    };
    for (const Case& c : cases) {
        middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
        ASSERT_TRUE(sim.Running()) << sim.Log();
        PointAtSimulator(sim);
        ClientLogsInWith(c.password);

        ChildProcess shell(program.Path() + "Tavlen.exe");
        ASSERT_TRUE(shell.Started());
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ClientRecord().find(c.answer) != std::string::npos; }, kWaitMs))
            << c.password << "\nclient: " << ClientRecord() << "\nmiddleware: " << sim.Log();
        EXPECT_TRUE(sim.WaitForLog("function=710200")) << c.password;
        // The quote tab holds the client's window inside the main window.
        HWND quoteTab = nullptr;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return (quoteTab = FindInShell(shell.Id(), "快速行情")) != nullptr; },
                                           kWaitMs));
        PostMessageA(quoteTab, BM_CLICK, 0, 0);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return FindInShell(shell.Id(), nullptr) != nullptr; }, kWaitMs))
            << "the main window shows the quote client's window in its quote tab";
        // The client sees its command line exactly as the shell gives it: the leading blank stands
        // for the program's name, so the C runtime's argv[0] is empty.
        const auto start = LastClientStart();
        EXPECT_EQ(" Runbymiv=1 ServerName=" + ServerName() + " CfgName=RW nomenu=true notlogin=true disable_crush=0",
                  start.first);
        EXPECT_EQ("", start.second);
        // The password reaches the middleware only as its digest.
        EXPECT_EQ(std::string::npos, sim.Log().find(c.password));

        // The shell leaves in order and then tells the client to leave.
        EXPECT_TRUE(CloseShell(shell)) << c.password;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ClientRecord().find("CustomNotify") != std::string::npos; },
                                           kWaitMs))
            << ClientRecord();
    }
}

TEST_F(LoginRoadTest, ALoginWhoseLinkDropsUnderItIsAnsweredOnce) {
    middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
    ASSERT_TRUE(sim.Running()) << sim.Log();
    PointAtSimulator(sim);
    // The middleware closes the link as the login arrives, without an answer.
    ASSERT_TRUE(sim.Command("drop_on 710200"));
    ClientLogsInWith("road-pass");

    ChildProcess shell(program.Path() + "Tavlen.exe");
    ASSERT_TRUE(shell.Started());
    const std::string answer = "1009\terror_code=i:1\terror_message=s:与服务器的连接已断开，登录未完成，请稍后重试。";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ClientRecord().find(answer) != std::string::npos; }, kWaitMs))
        << "client: " << ClientRecord() << "\nmiddleware: " << sim.Log();
    EXPECT_TRUE(sim.WaitForLog("function=710200"));
    // The link comes back (a second registration) and the dropped login stays answered once.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sim.CountInLog("request function=790005") >= 2; }, kWaitMs))
        << sim.Log();
    EXPECT_EQ(1, CountInClientRecord("1009\t")) << ClientRecord();
    EXPECT_TRUE(CloseShell(shell));
}

}  // namespace
}  // namespace e2e
