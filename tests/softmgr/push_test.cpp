// Server pushes 62002 about programs: upgrades (32), disaster switches (64) and programs stopped
// or started again (512), each read from its JSON "extend", and what the main dialog is told.
#include <windows.h>

#include <gtest/gtest.h>

#include <random>

#include "ManagerCallback.h"
#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "manager_fixture.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Every test starts the core with a CommandWindow as its main window and a catalogue of programs
// 0, 3 and 5. The window records each command sent to it, and the tests compare only the commands
// that arrive after a given point.
class PushTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartCore();
        // Set before any push so that the commands triggered by pushes reach window.Commands().
        Core()->SetMainWindow(window.Handle());
        // Program 0 is the hall itself: a push must name it to act on it.
        IK9UnPacker* answer = Rows({{{"soft_id", "0"}, {"soft_name", "大厅"}, {"soft_version", "2.0.0"}, {"soft_exename", "h.exe"}},
                                    {{"soft_id", "3"}, {"soft_name", "行情"}, {"soft_version", "2.1.0"}, {"soft_exename", "q.exe"}},
                                    {{"soft_id", "5"}, {"soft_name", "交易"}, {"soft_version", "1.0"}, {"soft_exename", "t.exe"}}});
        // The answer must yield all three rows. The unpacker is released once the catalogue has
        // read it.
        ASSERT_EQ(3, Core()->GetSoftwareList()->OnSoftwareListAnswer(answer));
        answer->Release();
    }

    // Builds a single-row push. When extend is empty the member is left out entirely, which the
    // upgrade case uses to reach the no-content line.
    static IK9UnPacker* PushRow(int bizType, const std::string& extend, const std::string& content) {
        Fields fields = {{"biz_type", std::to_string(bizType)}, {"content", content}};
        if (!extend.empty()) fields.emplace_back("extend", extend);
        return Rows({fields});
    }

    // Calls OnPushMessage directly, skipping the SDK callback route that Deliver takes.
    void Push(int bizType, const std::string& extend, const std::string& content = "") {
        IK9UnPacker* push = PushRow(bizType, extend, content);
        Core()->OnPushMessage(push);
        push->Release();
    }

    // The way the SDK hands a push over: through the channel's callback.
    void Deliver(int bizType, const std::string& extend) {
        // The head carries function 62002 as a push with an OK result, and it goes through
        // CManagerCallback so that the callback's own dispatch is covered too.
        IK9UnPacker* push = PushRow(bizType, extend, "");
        const K9_BIZ_HEAD head = {62002, K9_PACKET_PUSH, 0, K9_RESULT_OK};
        CManagerCallback callback(Core());
        callback.OnReceivedBizEx(nullptr, 0, &head, push, K9_RESULT_OK);
        push->Release();
    }

    // The line logged when a request cannot be sent. The tests search for it with function 790005
    // to tell whether a program's record was asked for.
    std::string RequestFailure(int function) {
        return "未找到 0 连接或连接失败，发送请求[" + std::to_string(function) + "]功能失败！";
    }

    kitharntest::CommandWindow window;
};

// Upgrade cases: an empty pushed version refreshes program 3, and an equal version is refused. A
// newer version or an unlisted id asks for the record. An element without vc_softid is skipped
// while the next one acts, and a trailing comment is accepted. A missing extend and truncated JSON
// each log their own line.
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
    // Counts the commands already compared, so each case checks only the ones it caused.
    size_t seen = 0;
    for (const Case& c : cases) {
        // The search starts at this offset so that a match from an earlier case cannot pass this
        // one.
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
    // Only the first element produces a command. The 4->5 element names an unlisted program, and
    // the third element has no vc_runsoftid.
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
    // Enable 1 clears program 3's disabled flag and refreshes it, and enable 0 greys program 5.
    // Enable 2 and a missing vc_enable add no command.
    Push(512, R"({"extend":[{"vc_softid":"3","vc_enable":"1"},{"vc_softid":"5","vc_enable":"0"},{"vc_softid":"5","vc_enable":"2"},{"vc_softid":"5"}]})");
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{SMC_SOFTWARE_CHANGED, 3}, {SMC_DISABLE_BUTTONS, 5}}), window.Commands());
    EXPECT_EQ(0, catalogue->FindSoftware(3)->disabled);

    Push(512, R"({"extend":[{"vc_softid":"8","vc_enable":"1"}]})");
    // The unlisted id 8 is queued as pending, and the request for its record fails because the
    // fixture has no connection.
    EXPECT_TRUE(catalogue->TakeEnablePending(8)) << "the id waits for its record";
    EXPECT_NE(std::string::npos, LogText().find(RequestFailure(790005)));

    const size_t before = LogText().size();
    // Biz type 128 is ignored: no new command and no log line that mentions extend.
    Push(128, R"({"extend":[{"vc_softid":"3","vc_enable":"0"}]})");
    EXPECT_EQ(2u, window.Commands().size()) << "other kinds are not the manager's";
    EXPECT_EQ(std::string::npos, LogText().find("extend", before));
}

// Pushes the reader refuses, or whose members name no program or no version: each leaves its line,
// none acts (in particular on the hall), and the push after it is still handled.
TEST_F(PushTest, PushesOfTheWrongTypeActOnNothingAndLeaveTheirLine) {
    // Nests 1100 arrays, deeper than the reader accepts, so each case that carries it must end in
    // its push kind's parse-failure line.
    const std::string deep = std::string(1100, '[') + std::string(1100, ']');
    const std::vector<std::pair<int, LPARAM>> none;
    struct Case {
        int bizType;
        std::string extend;
        const char* logText;
        std::vector<std::pair<int, LPARAM>> commands;
    } cases[] = {
        {32, R"({"extend":[{"vc_softid":"3","vc_soft_version":)" + deep + "}]}", "软件升级消息jason无法解析!", none},
        {64, R"({"extend":[{"vc_crashsoftid":"3","vc_runsoftid":"5","x":)" + deep + "}]}", "灾备切换消息jason无法解析!", none},
        {512, R"({"extend":[{"vc_softid":"5","vc_enable":"0"},)" + deep + "]}", "软件停启消息jason无法解析!", none},
        {512, R"({"extend":[{"vc_softid":"4294967296","vc_enable":"0"}]})", "软件停启消息vc_softid(4294967296)不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":4294967296,"vc_enable":"0"}]})", "软件停启消息vc_softid(4294967296)不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":"-2147483649","vc_enable":"1"}]})", "软件停启消息vc_softid(-2147483649)不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":"5","vc_enable":4294967296}]})", "软件停启消息vc_enable(4294967296)不是有效数字,不予处理!", none},
        {32, R"({"extend":[{"vc_softid":4294967296,"vc_soft_version":""}]})", "软件升级消息vc_softid(4294967296)不是有效数字,不予处理!", none},
        {64, R"({"extend":[{"vc_crashsoftid":"3","vc_runsoftid":"4294967296"}]})", "灾备切换消息vc_runsoftid(4294967296)不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":{},"vc_enable":"0"}]})", "软件停启消息vc_softid({})不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":[5],"vc_enable":"0"}]})", "软件停启消息vc_softid([5])不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":"abc","vc_enable":"0"}]})", "软件停启消息vc_softid(abc)不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":"","vc_enable":"1"}]})", "软件停启消息vc_softid()不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":true,"vc_enable":"0"}]})", "软件停启消息vc_softid(true)不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":0.5,"vc_enable":"0"}]})", "软件停启消息vc_softid(0.5)不是有效数字,不予处理!", none},
        {512, R"({"extend":[{"vc_softid":"5","vc_enable":"abc"}]})", "软件停启消息vc_enable(abc)不是有效数字,不予处理!", none},
        {64, R"({"extend":[{"vc_crashsoftid":"abc","vc_runsoftid":"5"}]})", "灾备切换消息vc_crashsoftid(abc)不是有效数字,不予处理!", none},
        {32, R"({"extend":[{"vc_softid":{"id":3},"vc_soft_version":""}]})", "软件升级消息vc_softid({\"id\":3})不是有效数字,不予处理!", none},
        // A pushed version that is no version text: neither compared nor asked about, for a listed
        // program or another.
        {32, R"({"extend":[{"vc_softid":"3","vc_soft_version":"..\\..\\..\\x"}]})", "软件升级消息主推版本(..\\..\\..\\x)不是版本号,不予处理!", none},
        {32, R"({"extend":[{"vc_softid":"9","vc_soft_version":"2.2..0"}]})", "软件升级消息主推版本(2.2..0)不是版本号,不予处理!", none},
        // Only the element of the wrong type is skipped.
        {512, R"({"extend":[{"vc_softid":"abc","vc_enable":"0"},{"vc_softid":5,"vc_enable":"0"}]})",
         "软件停启消息vc_softid(abc)不是有效数字,不予处理!", {{SMC_DISABLE_BUTTONS, 5}}},
    };
    // Each case checks its own commands and log, confirms that no record was requested and that
    // the hall keeps disabled 0 and switch target -1. A valid push for program 3 then follows,
    // which must still end in SMC_DISABLE_BUTTONS 3.
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    CSoftwareEntry* hall = catalogue->FindSoftware(0);
    size_t seen = 0;
    for (const Case& c : cases) {
        const size_t logBefore = LogText().size();
        Deliver(c.bizType, c.extend);
        std::vector<std::pair<int, LPARAM>> commands = window.Commands();
        const std::vector<std::pair<int, LPARAM>> fresh(commands.begin() + seen, commands.end());
        EXPECT_EQ(c.commands, fresh) << c.extend.substr(0, 80);
        const std::string log = LogText().substr(logBefore);
        EXPECT_NE(std::string::npos, log.find(c.logText)) << c.extend.substr(0, 80) << "\n" << log.substr(0, 400);
        EXPECT_EQ(std::string::npos, log.find(RequestFailure(790005))) << "no program's record is asked for: " << c.extend;
        EXPECT_EQ(0, hall->disabled);
        EXPECT_EQ(-1, hall->switchTargetId);

        // The manager goes on with the next push.
        Deliver(512, R"({"extend":[{"vc_softid":"3","vc_enable":"0"}]})");
        commands = window.Commands();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(std::make_pair(static_cast<int>(SMC_DISABLE_BUTTONS), static_cast<LPARAM>(3)), commands.back()) << c.extend.substr(0, 80);
        // Taken after the follow-up push, so the next case's fresh commands exclude it.
        seen = commands.size();
    }
    // None of the refused ids was queued as pending, including 0 and the int32 limits.
    for (int id : {0, -1, 1, 2147483647, INT32_MIN}) EXPECT_FALSE(catalogue->TakeEnablePending(id)) << id;
}

// Valid pushes changed in a few bytes: none throws out of the handlers, and none acts on the hall
// unless the changed text holds a 0 that may name it.
TEST_F(PushTest, ChangedPushesNeverThrowNorReachTheHallByDefault) {
    // Each valid push mixes ids written as text and as JSON numbers, so a change can hit either
    // form.
    const std::pair<int, std::string> valid[] = {
        {32, R"({"extend":[{"vc_softid":"3","vc_soft_version":""},{"vc_softid":5,"vc_soft_version":"9.9"}]})"},
        {64, R"({"extend":[{"vc_crashsoftid":"3","vc_runsoftid":"5"},{"vc_crashsoftid":5,"vc_runsoftid":3}]})"},
        {512, R"({"extend":[{"vc_softid":"3","vc_enable":"2"},{"vc_softid":5,"vc_enable":2}]})"},
    };
    const std::string bytes = "{}[]\":,.-+ e9ax\\";
    std::mt19937 random(4294967);
    auto between = [&random](size_t low, size_t high) { return std::uniform_int_distribution<size_t>(low, high)(random); };
    CSoftwareEntry* hall = Core()->GetSoftwareList()->FindSoftware(0);
    for (int round = 0; round < 600; ++round) {
        for (const auto& push : valid) {
            std::string changed = push.second;
            // Makes one to three changes, and stops early if the text becomes empty.
            for (size_t changes = between(1, 3); changes > 0 && !changed.empty(); --changes) {
                const size_t at = between(0, changed.size() - 1);
                // In about one change in four the byte is any value from 1 to 255, never 0;
                // otherwise it comes from the JSON-shaped alphabet.
                const char byte = between(0, 3) == 0 ? static_cast<char>(between(1, 255)) : bytes[between(0, bytes.size() - 1)];
                switch (between(0, 2)) {
                case 0: changed[at] = byte; break;
                case 1: changed.erase(at, 1); break;
                default: changed.insert(at, 1, byte); break;
                }
            }
            const size_t seen = window.Commands().size();
            ASSERT_NO_THROW(Push(push.first, changed)) << changed;
            // A changed text that contains a '0' may name the hall on purpose, so only the absence
            // of a throw is checked for it. Otherwise no new command may carry parameter 0, and
            // the hall's switch target must stay -1.
            if (changed.find('0') != std::string::npos) continue;
            const std::vector<std::pair<int, LPARAM>> commands = window.Commands();
            for (size_t i = seen; i < commands.size(); ++i) ASSERT_NE(0, commands[i].second) << changed;
            ASSERT_EQ(-1, hall->switchTargetId) << changed;
        }
    }
}

// A pending enable for 7 makes the record answer queue 7 with kind 512 and reset forced to 0. One
// pop returns 7, and the next pop returns -1 once the queue is empty.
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
