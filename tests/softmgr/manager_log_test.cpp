// The manager's log: the bytes of a line, the tags, the write at ten entries, the file moved aside
// at its size limit, and the error box of level 3.
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "ManagerLog.h"
#include "manager_fixture.h"
#include "testsupport/Files.h"

namespace {

using kitharntest::BoxRecorder;
using testsupport::ReadWholeFile;

class ManagerLogTest : public kitharntest::ManagerTest {
protected:
    // FileNameFor maps a time to that day's file, so the name is taken for the current moment.
    std::string LogFile() { return CManagerLog::GetInstance()->FileNameFor(time(nullptr)); }
};

TEST_F(ManagerLogTest, WritesTimeTagAndTextPerLineWithTheStartLineFirst) {
    CManagerLog* log = CManagerLog::GetInstance();
    const std::string file = LogFile();
    EXPECT_EQ(programFolder + "prompt\\软件管家_", file.substr(0, file.size() - 12));
    struct Case {
        int level;
        const char* tag;
    } cases[] = {{0, "#\\[INFO\\]#"}, {1, "#\\[DEBUG\\]#"}, {2, "#\\[WARN\\]#"}, {7, "#\\[UNKOWN\\]#"}};
    for (const Case& c : cases) log->Log(c.level, "中文 100%");
    // 0 means the four buffered entries were written.
    ASSERT_EQ(0, log->Flush());
    const std::string text = ReadWholeFile(file);
    EXPECT_TRUE(std::regex_search(text, std::regex("^\\[软件管家\\]启动:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \r\n")))
        << text;
    for (const Case& c : cases) {
        EXPECT_TRUE(std::regex_search(text, std::regex("\n\\d\\d:\\d\\d:\\d\\d" + std::string(c.tag) + "中文 100%\r\n")))
            << c.tag << "\n" << text;
    }
    EXPECT_EQ(-1, log->Flush()) << "nothing buffered";
    // Destroying the instance writes the end line, and the $ anchor shows that it is the last line
    // in the file.
    CManagerLog::DestroyInstance();
    EXPECT_TRUE(std::regex_search(ReadWholeFile(file), std::regex("\\[软件管家\\]结束 :[-0-9: ]+ \r\n$")));
}

TEST_F(ManagerLogTest, WritesByItselfAtTheTenthEntry) {
    CManagerLog* log = CManagerLog::GetInstance();
    const std::string file = LogFile();
    // The size before is whatever the start line left, and nine buffered entries must not change
    // it.
    const size_t before = ReadWholeFile(file).size();
    for (int i = 0; i < 9; ++i) log->LogFormat(0, "entry %d", i);
    EXPECT_EQ(before, ReadWholeFile(file).size()) << "nine entries wait";
    log->Log(0, "entry 9");
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(std::string::npos, text.find("entry 0")) << text;
    EXPECT_NE(std::string::npos, text.find("entry 9")) << text;
}

TEST_F(ManagerLogTest, MovesAFullFileAsideAndStartsANewOne) {
    CManagerLog* log = CManagerLog::GetInstance();
    const std::string file = LogFile();
    // The file is set to exactly one byte below the limit, then to the limit itself. SetEndOfFile
    // at the moved pointer fixes the length without writing any data.
    for (int64_t size : {CManagerLog::kRotateSize - 1, CManagerLog::kRotateSize}) {
        HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle);
        LARGE_INTEGER end;
        end.QuadPart = size;
        SetFilePointerEx(handle, end, nullptr, FILE_BEGIN);
        SetEndOfFile(handle);
        CloseHandle(handle);
        log->Log(0, "after");
        ASSERT_EQ(0, log->Flush());
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
        const int64_t now = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if (size < CManagerLog::kRotateSize) {
            EXPECT_GT(now, size) << "one byte below the limit is appended to";
        } else {
            // At the limit, the next write goes to a fresh file that holds only the new start line
            // and this entry, so it stays well under 100 bytes.
            EXPECT_LT(now, 100) << "a new file starts";
            WIN32_FIND_DATAA found;
            // The moved file keeps the 软件管家. stem followed by a bracketed part; the brackets in
            // this pattern match literally.
            HANDLE search = FindFirstFileA((programFolder + "prompt\\软件管家.[*]").c_str(), &found);
            EXPECT_NE(INVALID_HANDLE_VALUE, search) << "the full file lies beside it";
            if (search != INVALID_HANDLE_VALUE) FindClose(search);
        }
    }
}

// The box count is checked right after Log returns, so a level 3 entry shows its box before the
// call ends. The entry is still logged with the ERROR tag.
TEST_F(ManagerLogTest, ShowsAnErrorInABoxBeforeKeepingIt) {
    BoxRecorder boxes;
    CManagerLog::GetInstance()->Log(3, "加载失败");
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("加载失败", boxes.texts[0]);
    EXPECT_EQ("错误", boxes.captions[0]);
    EXPECT_NE(std::string::npos, LogText().find("#[ERROR]#加载失败"));
}

}  // namespace
