// Files of the tool object that cannot be replaced: the old bytes stay, and the caller learns of
// it, from the answer where the operation has one, else from the log.
#include <cstring>

#include "ToolFixture.h"

namespace tooltest {
namespace {

ProxyConfig SomeProxy() {
    ProxyConfig proxy;
    memset(&proxy, 0, sizeof(proxy));
    strcpy(proxy.user_name, "新用户");
    strcpy(proxy.ip, "10.1.1.1");
    proxy.port = 8080;
    proxy.enable = 1;
    return proxy;
}

const char kNewCodes[] = "{\"extend\":[{\"code\":\"600000\",\"markettype\":\"1\",\"buyprice\":\"1\",\"sellprice\":\"2\"}]}";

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
         [](CMIVToolInterfaceImpl* tool) {
             ProxyConfig proxy = SomeProxy();
             return std::to_string(tool->SetProxy(&proxy));
         },
         "0", nullptr},
        {"othercfg.xml", "<config><closecfg><cfg enable=\"1\" isexist=\"1\" type=\"0\" /></closecfg></config>\n",
         [](CMIVToolInterfaceImpl* tool) {
             tool->SetEnableExitConfirmation(FALSE);
             return std::string();
         },
         "", "CMIVToolInterfaceImpl::SetEnableExitConfirmation 处理退出配置出现未知错误。"},
        {"mycode.xml", "{\"extend\":[{\"buyprice\":\"9\",\"code\":\"000001\",\"markettype\":\"2\",\"sellprice\":\"8\"}]}",
         [](CMIVToolInterfaceImpl* tool) {
             tool->SaveMycode(kNewCodes, FALSE);
             CString stored;
             tool->FetchMycode(stored);
             return std::string(stored.GetString());
         },
         "{\"extend\":[{\"buyprice\":\"9\",\"code\":\"000001\",\"markettype\":\"2\",\"sellprice\":\"8\"}]}",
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

}  // namespace
}  // namespace tooltest
