// Settings files deeper or wider than any real one, as a damaged disk or another program may leave
// them: the proxy record and the exit options take such a file as one that does not parse, on the
// window thread and on any other, and never save over it.
#include <cstring>
#include <string>

#include "ToolFixture.h"
#include "testsupport/OutsizedXml.h"

namespace tooltest {
namespace {

const char kSetting[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
    "<config><login save=\"1\" /><server><proxy enable=\"1\" ip=\"旧地址\" port=\"80\" /></server>{deep}</config>\n";
const char kOtherCfg[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
    "<config><closecfg><cfg enable=\"0\" isexist=\"0\" type=\"3\" /></closecfg>{deep}</config>\n";

struct DeepReader {
    const char* what;
    const char* file;       // in config\ of the program folder
    const char* document;   // "{deep}" stands inside the root element
    // What the caller sees; path is the file's.
    std::string (*use)(CMIVToolInterfaceImpl& tool, const std::string& path);
    const char* loaded;     // ... when the file is read
    const char* refused;    // ... when it is not
    bool keptAside;         // a refused file is moved aside for a new one; else it stays as it is
};

const DeepReader kReaders[] = {
    {"proxy read", "setting.xml", kSetting,
     [](CMIVToolInterfaceImpl& tool, const std::string&) {
         ProxyConfig proxy;
         const int answer = tool.GetProxy(&proxy);
         return std::to_string(answer) + " " + proxy.ip;
     },
     "1 旧地址", "0 ", false},
    {"proxy write", "setting.xml", kSetting,
     [](CMIVToolInterfaceImpl& tool, const std::string& path) {
         ProxyConfig proxy;
         memset(&proxy, 0, sizeof(proxy));
         strcpy(proxy.ip, "10.1.1.1");
         const int answer = tool.SetProxy(&proxy);
         const bool merged = testsupport::ReadWholeFile(path).find("<login save=\"1\" />") != std::string::npos;
         return std::to_string(answer) + (merged ? " into the old file" : " into a new file");
     },
     "1 into the old file", "1 into a new file", true},
    {"exit options", "othercfg.xml", kOtherCfg,
     [](CMIVToolInterfaceImpl& tool, const std::string&) { return std::to_string(tool.GetClientExitOptional()); },
     "3", "0", true},
};

TEST_F(ToolLogging, SettingsDeeperOrWiderThanAnyRealOneAreNotTakenAndNeverSavedOver) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    for (const DeepReader& reader : kReaders) {
        const std::string path = ConfigPath(reader.file);
        for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
            const std::string text = testsupport::OutsizedXml(reader.document, 1, c);
            testsupport::OnWorkerThenHere([&] {
                SCOPED_TRACE(std::string(reader.what) + ", " + c.What());
                WriteConfig(reader.file, text);
                const size_t logged = testsupport::ReadWholeFile(logFile).size();
                CMIVToolInterfaceImpl tool(programFolder.c_str(), ToolObjectHooks());
                EXPECT_EQ(c.loads ? reader.loaded : reader.refused, reader.use(tool, path));
                if (c.loads) return;
                if (!reader.keptAside) {
                    EXPECT_TRUE(ReadConfig(reader.file) == text) << "left as it was";
                    return;
                }
                EXPECT_TRUE(testsupport::ReadWholeFile(path + ".damaged") == text) << "kept aside whole";
                const std::string kept = " 文件[" + path + "]已损坏，原文件保留为[" + path + ".damaged]。";
                EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(logFile).substr(logged).find(kept));
                DeleteFileA((path + ".damaged").c_str());
            });
        }
        DeleteFileA(path.c_str());
    }
}

}  // namespace
}  // namespace tooltest
