// Log lines handed to the logging service's registry object, as the configuration core writes them.
#include <windows.h>

#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "LogClient.h"
#include "TestHost.h"

namespace corvanetest {
namespace {

using testsupport::ReadWholeFile;

TEST(ServiceLogTest, WritesTheFormattedLineThroughTheLoggingService) {
    const std::string log = testhost::Folder() + "log\\CorvaneServiceLog.log";
    DeleteFileA(log.c_str());
    LogToService(40000, "CorvaneServiceLog", "font item repetition. id=%d", 12);
    LogToService(20000, "CorvaneServiceLog", "%s %s %.2f", "字体", "宋体", 1.005);
    EXPECT_EQ(ReadWholeFile(log), "40000\tfont item repetition. id=12\n20000\t字体 宋体 1.00\n");
}

TEST(ServiceLogTest, NothingIsWrittenForAModuleNameThatIsNoFileName) {
    LogToService(40000, "..\\escape", "%s", "not written");
    EXPECT_FALSE(testsupport::FileExists(testhost::Folder() + "escape.log"));
}

}  // namespace
}  // namespace corvanetest
