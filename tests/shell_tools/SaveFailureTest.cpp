// Files of the tool object that cannot be replaced, or cannot even be read: the old bytes stay,
// and the caller learns of it, from the answer where the operation has one, else from the log.
#include <cstring>

#include "ToolFixture.h"
#include "testsupport/HeldFile.h"

namespace tooltest {
namespace {

// Sets a proxy record; SetProxy's answer.
std::string SetSomeProxy(CMIVToolInterfaceImpl* tool) {
    ProxyConfig proxy;
    memset(&proxy, 0, sizeof(proxy));
    strcpy(proxy.user_name, "新用户");
    strcpy(proxy.ip, "10.1.1.1");
    proxy.port = 8080;
    proxy.enable = 1;
    return std::to_string(tool->SetProxy(&proxy));
}

const char kStoredCodes[] = "{\"extend\":[{\"buyprice\":\"9\",\"code\":\"000001\",\"markettype\":\"2\",\"sellprice\":\"8\"}]}";
const char kNewCodes[] = "{\"extend\":[{\"code\":\"600000\",\"markettype\":\"1\",\"buyprice\":\"1\",\"sellprice\":\"2\"}]}";
// The quote client's list: a stored code (whose prices the file keeps) and a new one.
const char kReported[] = "{\"extend\":[{\"code\":\"000001\",\"markettype\":\"2\"},{\"code\":\"600000\",\"markettype\":\"1\"}]}";

// Saves the list, then fetches what is stored.
std::string SaveAndFetch(CMIVToolInterfaceImpl* tool, const char* json, BOOL fromClient) {
    tool->SaveMycode(json, fromClient);
    CString stored;
    tool->FetchMycode(stored);
    return std::string(stored.GetString());
}

TEST_F(ToolLogging, AFileThatCannotBeReplacedKeepsItsBytesAndTheCallerLearnsOfIt) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    struct Case {
        const char* file;
        const char* old;
        std::string (*save)(CMIVToolInterfaceImpl* tool);   // what the caller is answered
        const char* answer;
        const char* logged;   // nullptr: nothing is logged
    };
    const Case cases[] = {
        {"setting.xml",
         "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
         "<config><server><proxy enable=\"0\" ip=\"旧地址\" /></server></config>\n",
         &SetSomeProxy,
         "0", nullptr},
        {"othercfg.xml", "<config><closecfg><cfg enable=\"1\" isexist=\"1\" type=\"0\" /></closecfg></config>\n",
         [](CMIVToolInterfaceImpl* tool) {
             tool->SetEnableExitConfirmation(FALSE);
             return std::string();
         },
         "", "CMIVToolInterfaceImpl::SetEnableExitConfirmation 处理退出配置出现未知错误。"},
        {"mycode.xml", kStoredCodes,
         [](CMIVToolInterfaceImpl* tool) { return SaveAndFetch(tool, kNewCodes, FALSE); },
         kStoredCodes,
         "CMycodeList::Save code list file cannot be written; the stored list is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteConfig(c.file, c.old);
        const std::string path = ConfigPath(c.file);
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        Make();

        EXPECT_EQ(c.answer, c.save(tool.get()));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(c.old, ReadConfig(c.file));
        std::string log = testsupport::ReadWholeFile(logFile);
        if (c.logged) EXPECT_NE(std::string::npos, log.find(c.logged)) << log;

        // Once the file can be replaced, the same save goes through.
        c.save(tool.get());
        EXPECT_NE(c.old, ReadConfig(c.file));
    }
}

// A file that is there but cannot be read, as while another program holds it, holds settings of
// its own: nothing is saved over it, the log names it, and once it can be read again the next save
// keeps what it holds.
TEST_F(ToolLogging, AFileThatCannotBeReadIsNeverWrittenOver) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    struct Case {
        const char* file;
        const char* old;
        std::string (*use)(CMIVToolInterfaceImpl* tool);  // saves, then tells what the caller sees
        const char* whileHeld;
        const char* afterwards;
        const char* label;
        std::vector<std::string> kept;  // of the old file, by the save made once it can be read
    };
    const Case cases[] = {
        {"setting.xml",
         "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
         "<config><login save=\"1\" user=\"客户\" /><server><site addr=\"主站\" /><proxy enable=\"0\" /></server></config>\n",
         &SetSomeProxy,
         "0", "1", "CMIVToolInterfaceImpl::SetProxy",
         {"<login save=\"1\" user=\"客户\" />", "<site addr=\"主站\" />", "ip=\"10.1.1.1\""}},
        {"othercfg.xml",
         "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
         "<config describe=\"mine\"><other keep=\"1\" /><closecfg><cfg enable=\"0\" isexist=\"0\" /></closecfg></config>\n",
         [](CMIVToolInterfaceImpl* tool) {
             tool->SetClientExitOptional(5);
             return std::to_string(tool->GetExitWithSoftwareManager());
         },
         "1", "0", "CMIVToolInterfaceImpl::SetClientExitOptional",
         {"<other keep=\"1\" />", "enable=\"0\" isexist=\"0\" type=\"5\""}},
        {"mycode.xml", kStoredCodes,
         [](CMIVToolInterfaceImpl* tool) { return SaveAndFetch(tool, kReported, TRUE); },
         "",
         "{\"extend\":[{\"buyprice\":\"9\",\"code\":\"000001\",\"markettype\":\"2\",\"sellprice\":\"8\"},"
         "{\"buyprice\":\"0\",\"code\":\"600000\",\"markettype\":\"1\",\"sellprice\":\"0\"}]}",
         "CMycodeList::Save", {"{\"buyprice\":\"9\",\"code\":\"000001\",\"markettype\":\"2\",\"sellprice\":\"8\"}"}},
    };
    // Held without any sharing, or sharing only deletion, so that a replace could still go through.
    const DWORD holds[] = {0, FILE_SHARE_DELETE};
    for (DWORD share : holds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (share ? " (deletion shared)" : " (nothing shared)"));
            WriteConfig(c.file, c.old);
            const std::string path = ConfigPath(c.file);
            Make();
            const size_t logged = testsupport::ReadWholeFile(logFile).size();

            testsupport::HeldFile holder(path, share);
            ASSERT_TRUE(holder.IsOpen());
            EXPECT_EQ(c.whileHeld, c.use(tool.get()));
            holder.Close();
            EXPECT_EQ(c.old, ReadConfig(c.file));
            const std::string log = testsupport::ReadWholeFile(logFile).substr(logged);
            EXPECT_NE(std::string::npos, log.find(std::string(c.label) + " 文件[" + path + "]无法读取，错误码[32]")) << log;

            EXPECT_EQ(c.afterwards, c.use(tool.get()));
            const std::string saved = ReadConfig(c.file);
            for (const std::string& part : c.kept) EXPECT_NE(std::string::npos, saved.find(part)) << saved;
        }
    }
}

}  // namespace
}  // namespace tooltest
