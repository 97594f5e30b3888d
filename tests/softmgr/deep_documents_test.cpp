// The manager's files deeper or wider than any real one, as a damaged disk or another program may
// leave them: the settings and the catalogue take such a file as one that does not parse, on the
// window thread and on any other; the catalogue is kept aside, every other file stays as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ManagerConfig.h"
#include "SoftwareListManager.h"
#include "manager_fixture.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/Files.h"

namespace {

const char kPrivateConfig[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KITHARN\"><params index=\"OTHER\">"
    "<errurl>http://a/</errurl><hallconfigno>3</hallconfigno></params>{deep}</block>\n";
const char kMainConfig[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KITHARN\"><params index=\"K9JR\">"
    "<servers>127.0.0.1:8001</servers></params>{deep}</block>\n";
const char kSetting[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<config><server><proxy enable=\"1\" ip=\"10.0.0.8\" port=\"8080\"/>"
    "</server>{deep}</config>\n";
const char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<application><record><item id=\"3\" name=\"行情\"/></record>"
    "{deep}</application>\n";

struct DeepReader {
    const char* what;
    const char* file;       // below the scratch folder
    const char* document;   // "{deep}" stands inside the root element
    // What the manager takes from the file at path.
    std::string (*read)(const std::string& programFolder, const std::string& path);
    const char* loaded;
    const char* refused;
    bool keptAside;         // a refused file is moved aside for a new one; else it stays as it is
};

const DeepReader kReaders[] = {
    {"private settings", "Software\\config\\MngPrivateConfig.xml", kPrivateConfig,
     [](const std::string& programFolder, const std::string&) {
         CManagerConfig config(programFolder);
         const int found = config.LoadPrivateConfig();
         return std::to_string(found) + " " + config.Settings().errorUrl;
     },
     "1 http://a/", "0 http://www.lumora.com.cn/download/", false},
    {"private settings saved", "Software\\config\\MngPrivateConfig.xml", kPrivateConfig,
     [](const std::string& programFolder, const std::string&) {
         CManagerConfig config(programFolder);
         config.Settings().hallConfigNo = 12;
         return std::to_string(config.SavePrivateConfig());
     },
     "1", "0", false},
    {"servers", "Software\\config\\MngConfig.xml", kMainConfig,
     [](const std::string& programFolder, const std::string&) {
         CManagerConfig config(programFolder);
         const int found = config.LoadConfig();
         return std::to_string(found) + " " + config.Settings().channelServers;
     },
     "1 127.0.0.1:8001", "0 ", false},
    {"proxy", "config\\setting.xml", kSetting,
     [](const std::string& programFolder, const std::string& path) {
         CManagerConfig config(programFolder);
         config.LoadProxy(path.c_str());
         const ManagerSettings& s = config.Settings();
         return std::to_string(s.proxyEnabled) + " " + s.proxyAddress + ":" + std::to_string(s.proxyPort);
     },
     "1 10.0.0.8:8080", "0 :0", false},
    {"catalogue", "Software\\config\\software.xml", kCatalogue,
     [](const std::string&, const std::string& path) {
         return std::to_string(CSoftwareListManager(path, false).LoadCatalogue());
     },
     "1", "-1", true},
};

class DeepDocumentsTest : public kitharntest::ManagerTest {
protected:
    // A file that does not load is an error of the manager's log: shown in a box as well.
    kitharntest::BoxRecorder boxes;
};

TEST_F(DeepDocumentsTest, FilesDeeperOrWiderThanAnyRealOneAreNotTakenAndNeverSavedOver) {
    for (const DeepReader& reader : kReaders) {
        const std::string path = folder.Path() + reader.file;
        for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
            const std::string text = testsupport::OutsizedXml(reader.document, 1, c);
            testsupport::OnWorkerThenHere([&] {
                SCOPED_TRACE(std::string(reader.what) + ", " + c.What());
                folder.WriteFile(reader.file, text);
                const size_t logged = LogText().size();
                EXPECT_EQ(c.loads ? reader.loaded : reader.refused, reader.read(programFolder, path));
                if (c.loads) return;
                if (!reader.keptAside) {
                    EXPECT_TRUE(testsupport::ReadWholeFile(path) == text) << "left as it was";
                    return;
                }
                EXPECT_FALSE(testsupport::FileExists(path));
                EXPECT_TRUE(testsupport::ReadWholeFile(path + ".damaged") == text) << "kept aside whole";
                EXPECT_NE(std::string::npos,
                          LogText().substr(logged).find("加载XML[" + path + "]失败!已损坏的文件保留为[" + path + ".damaged]"));
                DeleteFileA((path + ".damaged").c_str());
            });
        }
        DeleteFileA(path.c_str());
    }
}

}  // namespace
