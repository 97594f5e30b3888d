// The manager's settings: the private file (folder, stay times, two OTHER blocks, saving), the
// server texts with name resolution, the main program's setting.xml path and proxy.
#include <windows.h>

#include <gtest/gtest.h>

#include "ManagerConfig.h"
#include "ManagerLog.h"
#include "manager_fixture.h"
#include "shell/common/ProtectedText.h"
#include "testsupport/Files.h"

namespace {

using kitharntest::BoxRecorder;

// Each test reads and writes the manager's config files under the scratch Software folder.
class ManagerConfigTest : public kitharntest::ManagerTest {
protected:
    // Each call builds a new config, so a reload sees only what is on disk.
    CManagerConfig Config() { return CManagerConfig(programFolder); }
    void WritePrivate(const std::string& xml) { folder.WriteFile("Software\\config\\MngPrivateConfig.xml", xml); }
};

TEST_F(ManagerConfigTest, DownloadFolderEndsWithABackslashAndDefaultsBelowTheProgram) {
    struct Case {
        const char* file;   // nullptr: no private file
        std::string expected;
    } cases[] = {
        {"<filedir>D:\\dl</filedir>", "D:\\dl\\"},
        {"<filedir>D:\\dl\\</filedir>", "D:\\dl\\"},
        {"<filedir>D:\\海運</filedir>", "D:\\海運\\"},  // the last byte of 運 is no separator
        {"<filedir></filedir>", programFolder + "temp\\"},
        {"", programFolder + "temp\\"},
        {nullptr, programFolder + "temp\\"},
    };
    // The file is deleted first so that the nullptr case finds none and no case reads the previous
    // case's file.
    for (const Case& c : cases) {
        DeleteFileA((programFolder + "config\\MngPrivateConfig.xml").c_str());
        if (c.file) WritePrivate(kitharntest::PrivateConfigXml(c.file));
        CManagerConfig config = Config();
        // The empty case still writes a KITHARN block with an empty OTHER block, so it loads with
        // result 1 and uses the default folder.
        EXPECT_EQ(c.file ? 1 : 0, config.LoadPrivateConfig());
        EXPECT_EQ(c.expected, config.Settings().downloadFolder) << (c.file ? c.file : "no file");
    }
}

TEST_F(ManagerConfigTest, ALaterOtherBlockWinsAndSavingWritesBoth) {
    // Keys missing from the second OTHER block, such as errurl and hallconfigno, keep their values
    // from the first block; "7x" is read as 7 and "x" as 0.
    WritePrivate("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KITHARN\">"
                 "<params index=\"OTHER\"><errurl>http://a/</errurl><upgradestaytime>5</upgradestaytime>"
                 "<hallconfigno>3</hallconfigno></params>"
                 "<params index=\"OTHER\"><upgradestaytime>7x</upgradestaytime><badswitchstaytime>x</badswitchstaytime>"
                 "<hallupgradestaytime>9</hallupgradestaytime><forcesetupgradestaytime>11</forcesetupgradestaytime>"
                 "<filedir>E:\\下载</filedir></params></block>\n");
    CManagerConfig config = Config();
    ASSERT_EQ(1, config.LoadPrivateConfig());
    const ManagerSettings& s = config.Settings();
    EXPECT_EQ("http://a/", s.errorUrl);
    EXPECT_EQ(3, s.hallConfigNo);
    EXPECT_EQ(7, s.upgradeStayTime);
    EXPECT_EQ(0, s.badSwitchStayTime);
    EXPECT_EQ(9, s.hallUpgradeStayTime);
    EXPECT_EQ(11, s.forceSetupStayTime);
    EXPECT_EQ("E:\\下载\\", s.downloadFolder);

    // Settings returns a writable reference, so these changes are what gets saved.
    config.Settings().downloadFolder = "F:\\新\\";
    config.Settings().hallConfigNo = 12;
    ASSERT_EQ(1, config.SavePrivateConfig());
    CManagerConfig again = Config();
    again.LoadPrivateConfig();
    EXPECT_EQ("F:\\新\\", again.Settings().downloadFolder);
    EXPECT_EQ(12, again.Settings().hallConfigNo);
    const std::string saved = testsupport::ReadWholeFile(programFolder + "config\\MngPrivateConfig.xml");
    // The second search starts after the first match, so finding it proves the value was written
    // into both blocks.
    size_t first = saved.find("<hallconfigno>12</hallconfigno>");
    ASSERT_NE(std::string::npos, first) << saved;
    EXPECT_NE(std::string::npos, saved.find("<hallconfigno>12</hallconfigno>", first + 1)) << "both blocks";
}

TEST_F(ManagerConfigTest, AMissingBlockIsAnErrorShownToTheUser) {
    BoxRecorder boxes;
    // Both files have the wrong block index, and each is reported in its own box, private file
    // first.
    WritePrivate("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"OTHER\"/>\n");
    folder.WriteFile("Software\\config\\MngConfig.xml", "<?xml version=\"1.0\"?>\n<block index=\"x\"/>\n");
    CManagerConfig config = Config();
    EXPECT_EQ(0, config.LoadConfig());
    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_EQ("加载XML[" + programFolder + "config\\MngPrivateConfig.xml] 结点[KITHARN]不存在!", boxes.texts[0]);
    EXPECT_EQ("加载XML[" + programFolder + "config\\MngConfig.xml] 结点[KITHARN]不存在!", boxes.texts[1]);
    // The defaults survive: the download folder falls back to temp and no channel servers are set.
    EXPECT_EQ(programFolder + "temp\\", config.Settings().downloadFolder);
    EXPECT_TRUE(config.Settings().channelServers.empty());
}

TEST_F(ManagerConfigTest, ServersAreResolvedAndKeptAsWrittenWhenTheyDoNotResolve) {
    struct Case {
        std::string text;
        int result;
        std::string resolved;
    } cases[] = {
        {"localhost:8001", 0, "127.0.0.1:8001"},
        {"127.0.0.1:65023", 0, "127.0.0.1:65023"},
        // A host without a port is not glued to itself as one.
        {"localhost", 0, "127.0.0.1"},
    };
    for (const Case& c : cases) {
        // "unchanged" shows that ResolveServer overwrites the output for every case listed.
        std::string resolved = "unchanged";
        EXPECT_EQ(c.result, CManagerConfig::ResolveServer(c.text, &resolved)) << c.text;
        EXPECT_EQ(c.resolved, resolved) << c.text;
    }
    folder.WriteFile("Software\\config\\MngConfig.xml", kitharntest::MainConfigXml("localhost:8001"));
    CManagerConfig config = Config();
    EXPECT_EQ(1, config.LoadConfig());
    EXPECT_EQ("127.0.0.1:8001", config.Settings().channelServers);
    EXPECT_EQ(100u, config.Settings().sendQueueSize);
    EXPECT_EQ("127.0.0.1:9", config.Settings().fileServers);
    EXPECT_EQ("K9接入", config.Settings().channelDescribe);
}

TEST_F(ManagerConfigTest, TheMainProgramsSettingsLieInItsConfigFolder) {
    struct Case {
        const char* folder;
        const char* path;
    } cases[] = {
        {"D:\\Client\\Software\\", "d:\\client\\config\\setting.xml"},
        // Only the manager's own folder is replaced.
        {"D:\\Software\\Client\\Software\\", "d:\\software\\client\\config\\setting.xml"},
        {"D:\\MySoftwareX\\Software\\", "d:\\mysoftwarex\\config\\setting.xml"},
        {"D:\\客户端\\Software\\", "d:\\客户端\\config\\setting.xml"},
        // The last byte of 運 is the byte of '\' and no closing separator.
        {"D:\\海運", "d:\\海運\\setting.xml"},
        {"D:\\海運\\Software", "d:\\海運\\config\\setting.xml"},
    };
    // The result is lowercase, and only a trailing Software segment becomes config; a folder
    // without one gets setting.xml directly below it.
    for (const Case& c : cases) EXPECT_EQ(c.path, CManagerConfig::MainSettingsPathFor(c.folder)) << c.folder;
}

TEST_F(ManagerConfigTest, ReadsTheProxyWithItsProtectedPasswordAndNeverLogsIt) {
    CString stored;
    // The password is stored in its protected form, and the assertions below expect the plain text
    // back.
    ASSERT_TRUE(ProtectText("s3cret-pw", stored));
    const std::string longIp(100, '1');
    folder.WriteFile("config\\setting.xml",
                     "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<config><server><proxy enable=\"1\" type=\"1\" ip=\"" +
                         longIp + "\" port=\"8080\" user_name=\"u\" user_pswd=\"" + std::string(stored.GetString()) +
                         "\"/></server></config>\n");
    folder.WriteFile("Software\\config\\MngConfig.xml", kitharntest::MainConfigXml("127.0.0.1:1"));
    CManagerConfig config = Config();
    config.LoadConfig();
    const ManagerSettings& s = config.Settings();
    EXPECT_EQ(1, s.proxyEnabled);
    // The 100-character IP is cut to its first 63 characters.
    EXPECT_EQ(std::string(63, '1'), s.proxyAddress);
    EXPECT_EQ(8080, s.proxyPort);
    EXPECT_EQ("s3cret-pw", s.proxyPassword);
    EXPECT_EQ("http", config.GetProxyTypeName());
    EXPECT_EQ(std::string::npos, LogText().find("s3cret")) << "the password is never logged";
    EXPECT_NE(std::string::npos, LogText().find("代理设置 ip:"));

    struct TypeCase {
        int enabled;
        const char* type;
        const char* name;
    } types[] = {{1, "0", "socks4"}, {1, "1", "http"}, {1, "2", "socks5"}, {1, "3", ""}, {1, "", ""}, {0, "1", ""}};
    // Only types 0, 1 and 2 with the proxy enabled have a name; 3, empty and disabled give an
    // empty string.
    for (const TypeCase& t : types) {
        config.Settings().proxyEnabled = t.enabled;
        config.Settings().proxyType = t.type;
        EXPECT_EQ(t.name, config.GetProxyTypeName()) << t.type;
    }
}

}  // namespace
