// The proxy record in config\setting.xml, with its password in the protected form.
#include <tinyxml.h>

#include "ToolFixture.h"
#include "shell/common/ProtectedText.h"

namespace tooltest {
namespace {

std::string Repeat(char ch, int count) { return std::string(count, ch); }

std::string SettingWithProxy(const std::string& attributes) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
           "<config><server><proxy " + attributes + " /></server></config>\n";
}

// Zeroing the record first ends every string field and clears any padding. Callers must pass
// strings shorter than each field.
ProxyConfig Record(const char* name, const char* password, const char* ip, int port, int type, int enable,
                   int channel) {
    ProxyConfig proxy;
    memset(&proxy, 0, sizeof(proxy));
    strcpy(proxy.user_name, name);
    strcpy(proxy.user_pswd, password);
    strcpy(proxy.ip, ip);
    proxy.port = port;
    proxy.type = type;
    proxy.enable = enable;
    proxy.use_channel = channel;
    return proxy;
}

// The stored "user_pswd" of the file.
std::string StoredPassword(const std::string& path) {
    // Returns "no file" when loading fails and "none" when the element or attribute is absent, so
    // neither is mistaken for a stored empty value.
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) return "no file";
    TiXmlElement* proxy = TiXmlHandle(&document).FirstChild("config").FirstChild("server").FirstChild("proxy").ToElement();
    const char* value = proxy ? proxy->Attribute("user_pswd") : nullptr;
    return value ? value : "none";
}

// The record GetProxy leaves when it finds no proxy: empty strings and zero numbers, except type
// 1.
void ExpectReset(const ProxyConfig& proxy) {
    EXPECT_STREQ("", proxy.user_name);
    EXPECT_STREQ("", proxy.user_pswd);
    EXPECT_STREQ("", proxy.ip);
    EXPECT_EQ(0, proxy.port);
    EXPECT_EQ(1, proxy.type);
    EXPECT_EQ(0, proxy.enable);
    EXPECT_EQ(0, proxy.use_channel);
}

// The cases are no file, a server without a proxy, a config without a server, the wrong root and
// cut-off XML. In each, GetProxy answers 0 and overwrites every "old" and 9 of the record.
TEST_F(ToolFixture, MissingFileOrElementsGiveNoProxy) {
    const char* files[] = {nullptr, "<config><server /></config>", "<config />", "<other><server><proxy enable=\"1\"/></server></other>",
                           "<config><server><proxy"};
    for (const char* file : files) {
        SCOPED_TRACE(file ? file : "(no file)");
        if (file) WriteConfig("setting.xml", file);
        ProxyConfig proxy = Record("old", "old", "old", 9, 9, 9, 9);
        EXPECT_EQ(0, tool->GetProxy(&proxy));
        ExpectReset(proxy);
    }
}

// A 100-character name and password are cut to 63 characters, and a 200-character ip to 127.
TEST_F(ToolFixture, ProxyFieldsAreCutToTheirSize) {
    WriteConfig("setting.xml", SettingWithProxy("user_name=\"" + Repeat('n', 100) + "\" user_pswd=\"" + Repeat('p', 100) +
                                                "\" ip=\"" + Repeat('1', 200) + "\" port=\"8080\""));
    ProxyConfig proxy;
    ASSERT_EQ(1, tool->GetProxy(&proxy));
    EXPECT_EQ(Repeat('n', 63), proxy.user_name);
    EXPECT_EQ(Repeat('p', 63), proxy.user_pswd);
    EXPECT_EQ(Repeat('1', 127), proxy.ip);
    EXPECT_EQ(8080, proxy.port);
}

// An absent or non-numeric type reads 0, and 0 to 3 read as written. Values outside that range,
// such as 4, 7 and -1, read 1.
TEST_F(ToolFixture, ProxyTypeOutsideItsRangeReadsAsOne) {
    struct Case {
        const char* attribute;
        int type;
    } cases[] = {{"", 0}, {"type=\"0\"", 0}, {"type=\"2\"", 2}, {"type=\"3\"", 3}, {"type=\"4\"", 1},
                 {"type=\"7\"", 1}, {"type=\"-1\"", 1}, {"type=\"abc\"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        WriteConfig("setting.xml", SettingWithProxy(c.attribute));
        ProxyConfig proxy;
        ASSERT_EQ(1, tool->GetProxy(&proxy));
        EXPECT_EQ(c.type, proxy.type);
    }
}

// With no setting.xml, SetProxy creates one with describe attributes on config and server. The
// proxy attributes come in a fixed order ending with ip and port. The protected password is taken
// from the file itself to build the expected text.
TEST_F(ToolFixture, NewSettingFileHoldsProxyInFixedAttributeOrder) {
    ProxyConfig proxy = Record("张三", "s3cret", "10.0.0.8", 1080, 2, 1, 1);
    ASSERT_EQ(1, tool->SetProxy(&proxy));
    std::string text = ReadConfig("setting.xml");
    std::string stored = StoredPassword(ConfigPath("setting.xml"));
    // The XML writer saves in text mode: Windows line ends.
    std::string expected =
        "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\r\n"
        "<config describe=\"配置文件\">\r\n"
        "    <server describe=\"服务器信息\">\r\n"
        "        <proxy enable=\"1\" type=\"2\" use_channel=\"1\" user_name=\"张三\" user_pswd=\"" + stored +
        "\" ip=\"10.0.0.8\" port=\"1080\" />\r\n"
        "    </server>\r\n"
        "</config>\r\n";
    EXPECT_EQ(expected, text);
}

// The file must not contain the plain password, and the stored value must be upper-case
// hexadecimal over 20 characters. After Make(), a fresh read returns the plain password and every
// other field.
TEST_F(ToolFixture, ProxyPasswordIsStoredProtectedAndReadBackPlain) {
    ProxyConfig proxy = Record("user", "s3cret-口令", "proxy.example", 3128, 0, 1, 0);
    ASSERT_EQ(1, tool->SetProxy(&proxy));
    std::string text = ReadConfig("setting.xml");
    EXPECT_EQ(std::string::npos, text.find("s3cret")) << text;
    std::string stored = StoredPassword(ConfigPath("setting.xml"));
    EXPECT_GT(stored.size(), 20u);
    EXPECT_EQ(std::string::npos, stored.find_first_not_of("0123456789ABCDEF")) << stored;

    Make();
    ProxyConfig read;
    ASSERT_EQ(1, tool->GetProxy(&read));
    EXPECT_STREQ("user", read.user_name);
    EXPECT_STREQ("s3cret-口令", read.user_pswd);
    EXPECT_STREQ("proxy.example", read.ip);
    EXPECT_EQ(3128, read.port);
    EXPECT_EQ(0, read.type);
    EXPECT_EQ(1, read.enable);
    EXPECT_EQ(0, read.use_channel);
}

// A plain stored password fails to unprotect and is used as it stands. The next SetProxy writes it
// in protected form, which unprotects back to "oldplain".
TEST_F(ToolFixture, PlainStoredPasswordIsReadAndProtectedOnTheNextWrite) {
    WriteConfig("setting.xml", SettingWithProxy("enable=\"1\" user_pswd=\"oldplain\""));
    ProxyConfig proxy;
    ASSERT_EQ(1, tool->GetProxy(&proxy));
    EXPECT_STREQ("oldplain", proxy.user_pswd);
    ASSERT_EQ(1, tool->SetProxy(&proxy));
    std::string stored = StoredPassword(ConfigPath("setting.xml"));
    EXPECT_NE("oldplain", stored);
    EXPECT_STREQ("oldplain", UnprotectText(stored.c_str()));
}

// StoredPassword gives "" only when the attribute exists and is empty.
TEST_F(ToolFixture, EmptyPasswordIsStoredEmpty) {
    ProxyConfig proxy = Record("user", "", "", 0, 1, 0, 0);
    ASSERT_EQ(1, tool->SetProxy(&proxy));
    EXPECT_EQ("", StoredPassword(ConfigPath("setting.xml")));
}

// Other elements and unknown proxy attributes stay. Attributes already on proxy keep their place,
// new ones follow, and an existing file gains no describe attributes.
TEST_F(ToolFixture, SetProxyKeepsTheRestOfTheFile) {
    WriteConfig("setting.xml",
                "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
                "<config><login save=\"1\" /><server><site addr=\"a\" />"
                "<proxy port=\"1\" custom=\"kept\" enable=\"0\" /></server></config>\n");
    ProxyConfig proxy = Record("u", "p", "h", 2, 3, 1, 0);
    ASSERT_EQ(1, tool->SetProxy(&proxy));
    std::string text = ReadConfig("setting.xml");
    EXPECT_NE(std::string::npos, text.find("<login save=\"1\" />")) << text;
    EXPECT_NE(std::string::npos, text.find("<site addr=\"a\" />")) << text;
    EXPECT_NE(std::string::npos, text.find("<proxy port=\"2\" custom=\"kept\" enable=\"1\" type=\"3\" use_channel=\"0\" "
                                           "user_name=\"u\" user_pswd=\""))
        << text;
    EXPECT_EQ(std::string::npos, text.find("describe")) << text;
}

// A null record answers 0 and creates no file. With the config folder removed the save cannot
// land, and SetProxy answers 0.
TEST_F(ToolFixture, SetProxyRefusesNullRecordAndReportsFailedSave) {
    EXPECT_EQ(0, tool->SetProxy(nullptr));
    EXPECT_FALSE(testsupport::FileExists(ConfigPath("setting.xml")));

    ASSERT_TRUE(RemoveDirectoryA(configFolder.c_str()));  // nowhere to save
    ProxyConfig proxy = Record("u", "p", "h", 2, 3, 1, 0);
    EXPECT_EQ(0, tool->SetProxy(&proxy));
}

// Every byte of the record is 'x', so no string field is terminated. Reading back gives 63, 63 and
// 127 x's, so nothing past each field was taken.
TEST_F(ToolFixture, UnterminatedFieldsOfTheCallerAreWrittenToTheirSize) {
    ProxyConfig proxy;
    memset(&proxy, 'x', sizeof(proxy));
    proxy.port = 1;
    proxy.type = 1;
    proxy.enable = 1;
    proxy.use_channel = 0;
    ASSERT_EQ(1, tool->SetProxy(&proxy));
    ProxyConfig read;
    ASSERT_EQ(1, tool->GetProxy(&read));
    EXPECT_EQ(Repeat('x', 63), read.user_name);
    EXPECT_EQ(Repeat('x', 63), read.user_pswd);
    EXPECT_EQ(Repeat('x', 127), read.ip);
}

}  // namespace
}  // namespace tooltest
