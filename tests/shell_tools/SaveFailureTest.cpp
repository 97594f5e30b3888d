// Files of the tool object that cannot be replaced, cannot even be read, or do not read as what
// they should hold: the old bytes stay (beside the new file, for one that does not parse), and the
// caller learns of it, from the answer where the operation has one, else from the log.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ToolFixture.h"
#include "files/file_load.h"
#include "files/path_parts.h"
#include "files/safe_save.h"
#include "testsupport/EarlierReader.h"
#include "testsupport/HeldFile.h"
#include "testsupport/SystemFiles.h"
#include "write_in_place.h"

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
        const char* logged;   // %s: the file's path; nullptr: nothing is logged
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
         "", "CMIVToolInterfaceImpl::SetEnableExitConfirmation 处理退出配置出现未知错误。文件[%s]保存失败，错误码[5]，原文件保持不变。"},
        {"mycode.xml", kStoredCodes,
         [](CMIVToolInterfaceImpl* tool) { return SaveAndFetch(tool, kNewCodes, FALSE); },
         kStoredCodes,
         "CMycodeList::Save 文件[%s]保存失败，错误码[5]，原文件保持不变。"},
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
        if (c.logged) {
            std::string line = c.logged;
            line.replace(line.find("%s"), 2, path);
            EXPECT_NE(std::string::npos, log.find(line)) << log;
        }

        // Once the file can be replaced, the same save goes through.
        c.save(tool.get());
        EXPECT_NE(c.old, ReadConfig(c.file));
    }
}

// Whether a save's temporary file lies in the folder.
bool TemporaryFileIn(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

// Lets go of the held file as soon as a save of it begins, so that a save the code must never try
// would land; else when the call is over.
class ReleaseWhenASaveBegins {
public:
    ReleaseWhenASaveBegins(testsupport::HeldFile& holder, const std::string& folder)
        : m_watcher([this, &holder, folder] {
              while (!m_over && !TemporaryFileIn(folder)) Sleep(1);
              holder.Close();
          }) {}
    ~ReleaseWhenASaveBegins() {
        m_over = true;
        m_watcher.join();
    }

private:
    std::atomic<bool> m_over{false};
    std::thread m_watcher;
};

// A file that is there but cannot be read, as while another program holds it, holds settings of
// its own: nothing is saved over it, even when it is let go at the moment a save would begin, the
// log names it, and once it can be read again the next save keeps what it holds.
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
    struct Hold {
        const char* what;
        DWORD share;
    };
    const Hold holds[] = {{"nothing shared", 0}, {"deletion shared", FILE_SHARE_DELETE}};
    for (const Hold& hold : holds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " (" + hold.what + ")");
            WriteConfig(c.file, c.old);
            const std::string path = ConfigPath(c.file);
            Make();
            const size_t logged = testsupport::ReadWholeFile(logFile).size();

            testsupport::HeldFile holder(path, hold.share);
            ASSERT_TRUE(holder.IsOpen());
            {
                ReleaseWhenASaveBegins release(holder, files::FolderPart(path));
                EXPECT_EQ(c.whileHeld, c.use(tool.get()));
            }
            EXPECT_EQ(c.old, ReadConfig(c.file));
            const std::string log = testsupport::ReadWholeFile(logFile).substr(logged);
            EXPECT_NE(std::string::npos, log.find(std::string(c.label) + " 文件[" + path + "]无法读取，错误码[32]")) << log;

            EXPECT_EQ(c.afterwards, c.use(tool.get()));
            const std::string saved = ReadConfig(c.file);
            for (const std::string& part : c.kept) EXPECT_NE(std::string::npos, saved.find(part)) << saved;
        }
    }
}

// Files that do not read as what they should hold, as one cut short by a crash, with the operation
// that saves each anew.
struct DamagedCase {
    const char* file;
    const char* damaged;
    std::string (*use)(CMIVToolInterfaceImpl* tool);  // saves, then tells what the caller sees
    const char* label;
    const char* saved;     // what the caller sees once the save lands
    const char* refused;   // what the caller sees while nothing may be saved
    const char* part;      // a part of the new file
};

const char kDamagedCodes[] = "{\"extend\":[{\"buyprice\":\"9\",\"code\":\"000001\",\"markettype";
const char kReportedAnew[] =
    "{\"extend\":[{\"buyprice\":\"0\",\"code\":\"000001\",\"markettype\":\"2\",\"sellprice\":\"0\"},"
    "{\"buyprice\":\"0\",\"code\":\"600000\",\"markettype\":\"1\",\"sellprice\":\"0\"}]}";

const DamagedCase kDamagedCases[] = {
    {"setting.xml",
     "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
     "<config><login save=\"1\" user=\"客户\" /><server><proxy enable=\"1\" ip=\"旧地址\" port=\"80\"",
     &SetSomeProxy, "CMIVToolInterfaceImpl::SetProxy", "1", "0", "ip=\"10.1.1.1\""},
    {"othercfg.xml", "<config><closecfg><cfg enable=\"0\" isexist=\"0\"",
     [](CMIVToolInterfaceImpl* tool) {
         tool->SetClientExitOptional(5);
         return std::to_string(tool->GetClientExitOptional());
     },
     "CMIVToolInterfaceImpl::SetClientExitOptional", "5", "0", "type=\"5\""},
    {"mycode.xml", kDamagedCodes, [](CMIVToolInterfaceImpl* tool) { return SaveAndFetch(tool, kReported, TRUE); },
     "CMycodeList::Save", kReportedAnew, kDamagedCodes, kReportedAnew},
};

// The name the log gives for the file kept aside; "" when it gives none.
std::string KeptAsInLog(const std::string& log, const std::string& label, const std::string& path) {
    const std::string before = label + " 文件[" + path + "]已损坏，原文件保留为[";
    const size_t at = log.find(before);
    if (at == std::string::npos) return "";
    const size_t start = at + before.size();
    const size_t end = log.find("]。", start);
    return end == std::string::npos ? "" : log.substr(start, end - start);
}

// A file that does not parse is moved aside before the new one is saved: its bytes stay beside it,
// under the name the log gives, next to those kept before.
TEST_F(ToolLogging, ADamagedFileIsKeptBesideTheNewOneUnderTheNameTheLogGives) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    for (const DamagedCase& c : kDamagedCases) {
        SCOPED_TRACE(c.file);
        WriteConfig(c.file, c.damaged);
        WriteConfig(std::string(c.file) + ".damaged", "an older one");
        const std::string path = ConfigPath(c.file);
        Make();
        const size_t logged = testsupport::ReadWholeFile(logFile).size();

        EXPECT_EQ(c.saved, c.use(tool.get()));
        EXPECT_NE(std::string::npos, ReadConfig(c.file).find(c.part)) << ReadConfig(c.file);
        const std::string log = testsupport::ReadWholeFile(logFile).substr(logged);
        const std::string keptAs = KeptAsInLog(log, c.label, path);
        EXPECT_EQ(path + ".damaged1", keptAs) << log;
        EXPECT_EQ(c.damaged, testsupport::ReadWholeFile(keptAs));
        EXPECT_EQ("an older one", ReadConfig(std::string(c.file) + ".damaged"));
    }
}

// A damaged file that cannot be moved aside, as while another program holds it without letting it
// be renamed, is never written over, even when it is let go at the moment a save would begin; the
// log names it with the system's reason. Once it can be moved, the next save keeps it aside.
TEST_F(ToolLogging, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    for (const DamagedCase& c : kDamagedCases) {
        SCOPED_TRACE(c.file);
        WriteConfig(c.file, c.damaged);
        const std::string path = ConfigPath(c.file);
        Make();
        const size_t logged = testsupport::ReadWholeFile(logFile).size();

        testsupport::HeldFile holder(path, FILE_SHARE_READ);
        ASSERT_TRUE(holder.IsOpen());
        {
            ReleaseWhenASaveBegins release(holder, files::FolderPart(path));
            EXPECT_EQ(c.refused, c.use(tool.get()));
        }
        EXPECT_EQ(c.damaged, ReadConfig(c.file));
        EXPECT_FALSE(testsupport::FileExists(path + ".damaged"));
        const std::string log = testsupport::ReadWholeFile(logFile).substr(logged);
        EXPECT_NE(std::string::npos,
                  log.find(std::string(c.label) + " 文件[" + path + "]已损坏且无法另行保留，错误码[32]，不覆盖保存。"))
            << log;

        EXPECT_EQ(c.saved, c.use(tool.get()));
        EXPECT_EQ(c.damaged, testsupport::ReadWholeFile(path + ".damaged"));
        EXPECT_NE(std::string::npos, ReadConfig(c.file).find(c.part)) << ReadConfig(c.file);
    }
}

// A file that opens but whose every read fails (a range locked by another program, an I/O error)
// is no damaged file to start anew: the proxy record and the exit options leave it as it is, and
// the log names it with the system's reason.
TEST_F(ToolLogging, AFileThatOpensButCannotBeReadIsNeverWrittenOver) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    programFolder = testsupport::UnreadableProgramFolder();
    if (programFolder.empty()) GTEST_SKIP() << "no unreadable files: the test run links them where the machine has one";
    Make();
    struct Case {
        const char* file;
        std::string (*use)(CMIVToolInterfaceImpl* tool);  // saves, then tells what the caller sees
        const char* answer;
        const char* label;
    };
    const Case cases[] = {
        {"setting.xml", &SetSomeProxy, "0", "CMIVToolInterfaceImpl::SetProxy"},
        {"othercfg.xml",
         [](CMIVToolInterfaceImpl* tool) {
             tool->SetClientExitOptional(5);
             return std::to_string(tool->GetExitWithSoftwareManager());
         },
         "1", "CMIVToolInterfaceImpl::SetClientExitOptional"},
        {"mycode.xml", [](CMIVToolInterfaceImpl* tool) { return SaveAndFetch(tool, kReported, TRUE); }, "",
         "CMycodeList::Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = programFolder + "config\\" + c.file;
        const size_t logged = testsupport::ReadWholeFile(logFile).size();
        EXPECT_EQ(c.answer, c.use(tool.get()));
        std::string bytes;
        const size_t kPastAnyOfThem = 1 << 20;
        EXPECT_EQ(files::FileLoad::Unopened, files::ReadFileBytes(path.c_str(), bytes, kPastAnyOfThem))
            << "still the unreadable file";
        const std::string log = testsupport::ReadWholeFile(logFile).substr(logged);
        EXPECT_NE(std::string::npos, log.find(std::string(c.label) + " 文件[" + path + "]无法读取，错误码[")) << log;
    }
}

BOOL WINAPI FailingFlush(HANDLE) {
    SetLastError(ERROR_IO_DEVICE);
    return FALSE;
}

// A file that another program holds and reads while the new bytes are written into it, whose
// write fails once old bytes were written over: the log says the file may be mixed, never that the
// old file stayed.
TEST_F(ToolLogging, AWriteIntoAHeldFileThatFailsMidwayIsLoggedAsMixed) {
    ASSERT_NE(0, client->IsEnabled(LOG_ERROR)) << "Logrion.dll beside the test program";
    struct Case {
        const char* file;
        const char* old;
        void (*save)(CMIVToolInterfaceImpl* tool);
        const char* logged;  // %s: the file's path, %lu: the error
    };
    const Case cases[] = {
        {"othercfg.xml", "<config><closecfg><cfg enable=\"1\" isexist=\"1\" type=\"0\" /></closecfg></config>\n",
         [](CMIVToolInterfaceImpl* tool) { tool->SetEnableExitConfirmation(FALSE); },
         "CMIVToolInterfaceImpl::SetEnableExitConfirmation 处理退出配置出现未知错误。文件[%s]保存失败，错误码[%lu]，"
         "文件可能新旧内容混杂。"},
        {"mycode.xml", kStoredCodes, [](CMIVToolInterfaceImpl* tool) { SaveAndFetch(tool, kNewCodes, FALSE); },
         "CMycodeList::Save 文件[%s]保存失败，错误码[%lu]，文件可能新旧内容混杂。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteConfig(c.file, c.old);
        const std::string path = ConfigPath(c.file);
        Make();
        const size_t logged = testsupport::ReadWholeFile(logFile).size();
        testsupport::EarlierReader reader(path);
        ASSERT_TRUE(reader.IsOpen());

        files::SetInPlaceCallsForTests(nullptr, &FailingFlush);
        c.save(tool.get());
        files::SetInPlaceCallsForTests(nullptr, nullptr);
        char line[512];
        snprintf(line, sizeof line, c.logged, path.c_str(), files::kErrorPartlyWritten);
        const std::string log = testsupport::ReadWholeFile(logFile).substr(logged);
        EXPECT_NE(std::string::npos, log.find(line)) << log;
    }
}

}  // namespace
}  // namespace tooltest
