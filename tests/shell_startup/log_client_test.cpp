// The logging client over the Logrion stand-in in the program folder.
#include <windows.h>

#include <gtest/gtest.h>

#include "LogClient.h"
#include "TestHost.h"
#include <testsupport/ScratchFolder.h>
#include <testsupport/Files.h>

namespace shelltest {
using namespace testsupport;
namespace {

// Each module logs to the host folder's "log\" subfolder, e.g. "One" gives "<folder>log\One.log".
std::string LogFile(const char* module) { return testhost::Folder() + "log\\" + module + ".log"; }

// Null while the library is not loaded in this process; it is matched by its full path in the host
// folder.
HMODULE LoadedLogrion() { return GetModuleHandleA((testhost::Folder() + "Logrion.dll").c_str()); }

TEST(LogClientTest, WritesFormattedLinesThroughTheLibrary) {
    // Deleted first so that the comparison sees only this test's lines.
    DeleteFileA(LogFile("LogClientLines").c_str());
    {
        CLogClient client("LogClientLines");
        ASSERT_NE(client.IsEnabled(LOG_INFO), 0);
        LogPrint(&client, LOG_INFO, "%d>%s %s", 12, "CTest::Method", "行情中心");
        // LogLine writes through the main client, so this client is made main for one call and the
        // previous one is restored for later tests.
        CLogClient* before = GetMainLogClient();
        SetMainLogClient(&client);
        LogLine(LOG_ERROR, 34, "CTest::Other", "code[%d]", -3);
        SetMainLogClient(before);
    }
    // Each line is the level number, a tab, then the text. LogLine's text is its number, ">", the
    // method name, a space and the formatted message.
    EXPECT_EQ(ReadWholeFile(LogFile("LogClientLines")),
              "20000\t12>CTest::Method 行情中心\n40000\t34>CTest::Other code[-3]\n");
}

// The second byte of 運 (DF 5C) is the byte of '\', that of 秥 (B6 7C) the byte of '|': both are
// plain file names.
TEST(LogClientTest, AModuleNamedWithTrailBytesLikeForbiddenCharactersGetsItsLog) {
    for (const char* module : {"海運", "秥"}) {
        DeleteFileA(LogFile(module).c_str());
        {
            CLogClient client(module);
            LogPrint(&client, LOG_INFO, "%s", "行情");
        }
        EXPECT_EQ(ReadWholeFile(LogFile(module)), "20000\t行情\n") << module;
        DeleteFileA(LogFile(module).c_str());
    }
}

TEST(LogClientTest, TwoClientsLoadTheLibraryOnceAndTheLastReleaseUnloadsIt) {
    // Requires that no earlier test left the library loaded.
    ASSERT_EQ(LoadedLogrion(), nullptr);
    CLogClient* first = new CLogClient("One");
    HMODULE library = LoadedLogrion();
    ASSERT_NE(library, nullptr);
    CLogClient* second = new CLogClient("Two");
    EXPECT_EQ(LoadedLogrion(), library);
    delete first;
    // The library stays loaded while any client still holds it.
    EXPECT_EQ(LoadedLogrion(), library);
    EXPECT_EQ(second->IsEnabled(LOG_DEBUG), 1);
    // Release, not the destructor, drops the library: after it the client reports nothing enabled
    // and the library is gone, and deleting it afterwards is still valid.
    second->Release();
    EXPECT_EQ(second->IsEnabled(LOG_DEBUG), 0) << "a released client logs nothing";
    EXPECT_EQ(LoadedLogrion(), nullptr);
    delete second;
}

TEST(LogClientTest, LevelsTheLoggerDoesNotEnableAreNotWritten) {
    const std::string ini = testhost::Folder() + "Logrion.ini";
    // With Level=30000, LOG_INFO (20000) is off and LOG_ERROR (40000) is on, as the two checks
    // below expect.
    ASSERT_TRUE(WriteWholeFile(ini, "[Logrion]\r\nLevel=30000\r\n"));
    DeleteFileA(LogFile("LogClientLevels").c_str());
    {
        CLogClient client("LogClientLevels");
        CLogClient* before = GetMainLogClient();
        SetMainLogClient(&client);
        EXPECT_EQ(client.IsEnabled(LOG_INFO), 0);
        EXPECT_NE(client.IsEnabled(LOG_ERROR), 0);
        LogLine(LOG_INFO, 1, "CTest::Quiet", "not written");
        LogLine(LOG_ERROR, 2, "CTest::Loud", "written");
        SetMainLogClient(before);
    }
    // The ini is removed before the file check, so a failed expectation does not leave it behind
    // for other tests.
    DeleteFileA(ini.c_str());
    EXPECT_EQ(ReadWholeFile(LogFile("LogClientLevels")), "40000\t2>CTest::Loud written\n");
}

TEST(LogClientTest, WithoutTheLibraryNothingIsEnabled) {
    const std::string library = testhost::Folder() + "Logrion.dll";
    const std::string aside = testhost::Folder() + "Logrion.dll.aside";
    ASSERT_EQ(LoadedLogrion(), nullptr);
    // Moved aside rather than deleted, so it can be put back after the client has been exercised
    // without it.
    ASSERT_TRUE(MoveFileA(library.c_str(), aside.c_str()));
    {
        CLogClient client("Nothing");
        for (int level : {LOG_DEBUG, LOG_INFO, LOG_ERROR}) EXPECT_EQ(client.IsEnabled(level), 0) << level;
        // With no library, writing must simply do nothing.
        LogPrint(&client, LOG_ERROR, "%s", "nowhere");
    }
    ASSERT_TRUE(MoveFileA(aside.c_str(), library.c_str()));
}

}  // namespace
}  // namespace shelltest
