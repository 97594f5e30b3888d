// The manager's middleware channel against the simulator: the first requests after registration
// and again after a reconnection, the catalogue answer, pushes, and nothing sent before the link
// is ready.
#include <windows.h>

#include <gtest/gtest.h>

#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "manager_fixture.h"
#include "middleware_sim.h"
#include "testsupport/Files.h"

namespace {

// Upper bound for each wait on the simulator or the manager's threads; a wait that runs out fails
// its expectation instead of hanging the run.
const DWORD kWaitMs = 30000;

// The simulator's scenario: two catalogue rows, a setup flag file served from the files root, and
// two pushes, one whose extend JSON names soft id 3 and one whose extend JSON is cut off. The
// caption of id 3 holds a real line break, which the test expects back as "<br/>".
const char kScenario[] = R"(<?xml version="1.0" encoding="GB2312"?>
<scenario>
  <files root="files"/>
  <catalogue>
    <soft soft_id="0" soft_name="大厅" soft_version="2.0.0" soft_exename="Tavlen.exe" soft_min_version="1.0.0"
          setup_flag="0/setups/update.xml" soft_instal_flag="0"/>
    <soft soft_id="3" soft_name="行情分析" soft_version="1.2.0" soft_exename="q.exe" soft_caption="一行
两行" soft_download_num="41"/>
  </catalogue>
  <push name="upgrade">
    <column name="biz_type" type="I"/>
    <row biz_type="32" extend='{"extend":[{"vc_softid":"3","vc_soft_version":""}]}' content=""/>
  </push>
  <push name="broken">
    <column name="biz_type" type="I"/>
    <row biz_type="64" extend='{"extend":[' content=""/>
  </push>
</scenario>
)";

class ChannelTest : public kitharntest::ManagerTest {
protected:
    // The flag file is written before the simulator is created so that it can serve it; a
    // simulator that fails to start stops the test and prints its log.
    void SetUp() override {
        ManagerTest::SetUp();
        // This content is 39 bytes long (7 + 11 + 11 + 2 + 8), the setupFlagSize the first test
        // expects for the main program.
        simFolder.WriteFile("files\\0\\setups\\update.xml", "<files><file name=\"setup.exe\"/></files>");
        sim.reset(new middlewaresim::CMiddlewareSim(simFolder.Path(), kScenario));
        ASSERT_TRUE(sim->Running()) << sim->Log();
    }
    void TearDown() override {
        // Destroys the core's instance before the base teardown, so the next test starts the core
        // afresh.
        CSoftwareManagerCore::DestroyInstance();
        ManagerTest::TearDown();
    }
    // Request lines of the simulator's log in order, by function.
    std::vector<int> Requests() {
        // Collects the function number of every request line, in log order, so tests can compare
        // the exact sequence sent.
        std::vector<int> functions;
        const std::string log = sim->Log();
        // The offset 17 skips the 17 characters of "request function=" and atoi reads the digits
        // after it; searching again from at + 1 moves on to the next occurrence.
        for (size_t at = log.find("request function="); at != std::string::npos; at = log.find("request function=", at + 1))
            functions.push_back(atoi(log.c_str() + at + 17));
        return functions;
    }

    testsupport::ScratchFolder simFolder{"中间件"};
    std::unique_ptr<middlewaresim::CMiddlewareSim> sim;
    // Handed to the core as its main window; the commands it receives are what the tests check.
    kitharntest::CommandWindow window;
};

TEST_F(ChannelTest, AsksForTheCatalogueAndPushesAfterRegistrationAndOnlyPushesAfterAReconnection) {
    // Only StartCore runs here, with no ConnectAll yet, so the request below has no link: it
    // returns -1 and the failure is logged.
    StartCore(sim->Servers());
    Core()->SetMainWindow(window.Handle());
    EXPECT_EQ(-1, Core()->SendRequest(0, 62003, nullptr, 1)) << "nothing is sent before the link is ready";
    EXPECT_NE(std::string::npos, LogText().find("未找到 0 连接或连接失败，发送请求[62003]功能失败！"));

    // Once connected, exactly two requests go out, the catalogue request 790000 and then 62004, in
    // that order.
    ASSERT_EQ(0, Core()->ConnectAll());
    ASSERT_TRUE(sim->WaitForLog("function=62004"));
    EXPECT_EQ((std::vector<int>{790000, 62004}), Requests());
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    // The catalogue answer is handled off this thread, so the test polls until both scenario rows
    // are listed.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return catalogue->GetCount() == 2; }, kWaitMs));
    CSoftwareEntry* entry = catalogue->FindSoftware(3);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("行情分析", entry->Info()->name);
    EXPECT_EQ("一行<br/>两行", entry->Info()->caption);
    EXPECT_EQ(41, entry->Info()->downloadCount);
    // Id 3 ends with a remind flag of 1 and the main program, id 0, with 0; the two rows differ in
    // their setup and install fields.
    EXPECT_EQ(1, entry->Info()->remindFlag);
    CSoftwareEntry* hall = catalogue->FindSoftware(0);
    EXPECT_EQ(0, hall->Info()->remindFlag);
    EXPECT_EQ(0, hall->Info()->fullSetupFlag);
    EXPECT_NE(0u, hall->Info()->setupFlagCrc) << "the CRC of the served flag file";
    // 39 is the byte length of the flag file written in SetUp.
    EXPECT_EQ(39, hall->Info()->setupFlagSize);
    CFtsLibLoader fts;
    // The CRC is recomputed with the transfer library over the very file the simulator served, so
    // the stored value must match it exactly.
    ASSERT_EQ(0, fts.Load(testsupport::ProgramFolder(), "Ferrix.dll"));
    uint32_t crc = 0;
    ASSERT_EQ(0, fts.CalcCrc32((simFolder.Path() + "files\\0\\setups\\update.xml").c_str(), &crc));
    EXPECT_EQ(crc, hall->Info()->setupFlagCrc) << "the manager compares the file transfer library's CRC with it";
    fts.Unload();
    EXPECT_TRUE(hall->Info()->minVersion.empty()) << "790000 carries no minimum";
    // After the catalogue is handled, the last command the window has received is SMC_SHOW_PAGE
    // with 0.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        auto commands = window.Commands(20);
        return !commands.empty() && commands.back() == std::make_pair(static_cast<int>(SMC_SHOW_PAGE), LPARAM(0));
    }, kWaitMs));
    EXPECT_TRUE(testsupport::FileExists(programFolder + "config\\software.xml"));

    // A push arrives on the SDK's thread and waits for the window's answer.
    ASSERT_TRUE(sim->Command("push upgrade"));
    // The upgrade push names soft id 3, so the window's latest command becomes
    // SMC_SOFTWARE_CHANGED with 3.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        auto commands = window.Commands(20);
        return !commands.empty() && commands.back() == std::make_pair(static_cast<int>(SMC_SOFTWARE_CHANGED), LPARAM(3));
    }, kWaitMs));
    // The cut-off JSON is not parsed; the manager only logs that it could not read it.
    ASSERT_TRUE(sim->Command("push broken"));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return LogText().find("灾备切换消息jason无法解析!") != std::string::npos; }, kWaitMs));

    // Listed once: a reconnection subscribes again without a second catalogue request.
    catalogue->SetListed(true);
    // The simulator drops the link, and the manager reconnects on its own.
    ASSERT_TRUE(sim->Command("drop"));
    // The subscription 62004 is sent a second time while the catalogue request stays at one,
    // because the list was marked as already listed.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sim->CountInLog("request function=62004") == 2; }, kWaitMs)) << sim->Log();
    EXPECT_EQ(1, sim->CountInLog("request function=790000"));
    EXPECT_NE(std::string::npos, LogText().find("已经请求790000软件列表信息，无需再请求"));
}

TEST_F(ChannelTest, AForcedUpgradeRequestAsksOnlyForTheMainProgram) {
    StartCore(sim->Servers());
    // With pendingProgramId set to 0, connecting first sends 790005 for the main program.
    Core()->pendingProgramId = 0;
    ASSERT_EQ(0, Core()->ConnectAll());
    ASSERT_TRUE(sim->WaitForLog("function=790005"));
    // Not installed, so no forced upgrade: the catalogue and the subscription follow.
    ASSERT_TRUE(sim->WaitForLog("function=62004")) << sim->Log();
    // The main program is not installed here, so the ordinary catalogue request and subscription
    // follow 790005.
    EXPECT_EQ((std::vector<int>{790005, 790000, 62004}), Requests());
    EXPECT_NE(std::string::npos, sim->Log().find("soft_id=[0]"));
}

}  // namespace
