// Server pushes 62002 about programs: upgrades (32), disaster switches (64) and programs stopped
// or started again (512), each read from its JSON "extend", and what the main dialog is told.
#include <windows.h>

#include <gtest/gtest.h>

#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "manager_fixture.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class PushTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartCore();
        Core()->SetMainWindow(window.Handle());
        IK9UnPacker* answer = Rows({{{"soft_id", "3"}, {"soft_name", "行情"}, {"soft_version", "2.1.0"}, {"soft_exename", "q.exe"}},
                                    {{"soft_id", "5"}, {"soft_name", "交易"}, {"soft_version", "1.0"}, {"soft_exename", "t.exe"}}});
        ASSERT_EQ(2, Core()->GetSoftwareList()->OnSoftwareListAnswer(answer));
        answer->Release();
    }

    void Push(int bizType, const std::string& extend, const std::string& content = "") {
        Fields fields = {{"biz_type", std::to_string(bizType)}, {"content", content}};
        if (!extend.empty()) fields.emplace_back("extend", extend);
        IK9UnPacker* push = Rows({fields});
        Core()->OnPushMessage(push);
        push->Release();
    }

    std::string RequestFailure(int function) {
        return "未找到 0 连接或连接失败，发送请求[" + std::to_string(function) + "]功能失败！";
    }

    kitharntest::CommandWindow window;
};

TEST_F(PushTest, UpgradePushesRefreshAskForTheRecordOrAreRefused) {
    struct Case {
        const char* extend;
        std::vector<std::pair<int, LPARAM>> commands;
        const char* logText;
    } cases[] = {
        {R"({"extend":[{"vc_softid":"3","vc_soft_version":""}]})", {{SMC_SOFTWARE_CHANGED, 3}}, "收到软件升级消息 extend:"},
        {R"({"extend":[{"vc_softid":"3","vc_soft_version":"2.1.0"}]})", {},
         "[行情]软件升级消息主推版本(2.1.0)不大于当前服务版本(2.1.0),不予处理!"},
        // Not installed: a newer version asks for the program's record.
        {R"({"extend":[{"vc_softid":"3","vc_soft_version":"2.2.0"}]})", {}, "发送请求[790005]"},
        {R"({"extend":[{"vc_softid":"9"}]})", {}, "发送请求[790005]"},
        {R"({"extend":[{"vc_soft_version":"1"}, {"vc_softid":"5", "vc_soft_version":""}]} /* note */)",
         {{SMC_SOFTWARE_CHANGED, 5}}, "收到软件升级消息"},
        {"", {}, "收到软件升级消息但没有内容!"},
        {"{\"extend\":[", {}, "软件升级消息jason无法解析!"},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        const size_t logBefore = LogText().size();
        Push(32, c.extend);
        std::vector<std::pair<int, LPARAM>> commands = window.Commands();
        std::vector<std::pair<int, LPARAM>> fresh(commands.begin() + seen, commands.end());
        seen = commands.size();
        EXPECT_EQ(c.commands, fresh) << c.extend;
        EXPECT_NE(std::string::npos, LogText().find(c.logText, logBefore)) << c.extend << "\n" << LogText().substr(logBefore);
    }
}

TEST_F(PushTest, ASwitchPushKeepsItsTextAndTargetAndSwitchesOnTheWindowsThread) {
    // "content" arrives in UTF-8.
    Push(64, R"({"extend":[{"vc_crashsoftid":"3","vc_runsoftid":"5"},{"vc_crashsoftid":"4","vc_runsoftid":"5"},{"vc_crashsoftid":"3"}]})",
         "\xe5\x81\x9c\xe7\x94\xa8");
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{SMC_DISASTER_SWITCH, 3}}), window.Commands());
    CSoftwareEntry* failed = Core()->GetSoftwareList()->FindSoftware(3);
    EXPECT_EQ(5, failed->switchTargetId);
    EXPECT_EQ("停用", failed->switchText);
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("收到灾备切换消息[3->5]."));
    EXPECT_NE(std::string::npos, log.find("收到灾备切换消息[4->5],灾软件未找到，切换失败!"));

    // The failed program does not run: its buttons go grey and nothing more happens.
    Core()->DisasterSwitch(3);
    EXPECT_EQ(1, failed->disabled);
    EXPECT_NE(std::string::npos, LogText().find("灾[3:行情]软件未运行，无需灾备切换!"));
}

TEST_F(PushTest, EnablePushesStartStopOrAskForTheProgram) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    catalogue->FindSoftware(3)->disabled = 1;
    Push(512, R"({"extend":[{"vc_softid":"3","vc_enable":"1"},{"vc_softid":"5","vc_enable":"0"},{"vc_softid":"5","vc_enable":"2"},{"vc_softid":"5"}]})");
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{SMC_SOFTWARE_CHANGED, 3}, {SMC_DISABLE_BUTTONS, 5}}), window.Commands());
    EXPECT_EQ(0, catalogue->FindSoftware(3)->disabled);

    Push(512, R"({"extend":[{"vc_softid":"8","vc_enable":"1"}]})");
    EXPECT_TRUE(catalogue->TakeEnablePending(8)) << "the id waits for its record";
    EXPECT_NE(std::string::npos, LogText().find(RequestFailure(790005)));

    const size_t before = LogText().size();
    Push(128, R"({"extend":[{"vc_softid":"3","vc_enable":"0"}]})");
    EXPECT_EQ(2u, window.Commands().size()) << "other kinds are not the manager's";
    EXPECT_EQ(std::string::npos, LogText().find("extend", before));
}

TEST_F(PushTest, APushRecordWaitsInTheQueueAndTakesItsKind) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    catalogue->AddEnablePending(7);
    IK9UnPacker* records = Rows({{{"soft_id", "7"}, {"soft_name", "资讯"}, {"soft_version", "3.0"}}});
    int forced = 1;
    EXPECT_EQ(7, catalogue->OnSoftwareAnswer(records, &forced));
    EXPECT_EQ(0, forced);
    records->Release();
    int kind = 0;
    EXPECT_EQ(7, catalogue->PopPushQueue(&kind));
    EXPECT_EQ(512, kind);
    ASSERT_NE(nullptr, catalogue->FindSoftware(7));
    EXPECT_EQ(-1, catalogue->PopPushQueue(&kind));
}

}  // namespace
