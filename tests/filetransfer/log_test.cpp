// Log.dll: the switch file, the level threshold, whole lines from many threads, long lines and
// reopening after Close.
#include <gtest/gtest.h>

#include <ctype.h>

#include <thread>
#include <vector>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ferrix/FtsLog.h"
#include "ferrix_module.h"

namespace {

using fttest::CurrentFolder;
using testsupport::FileExists;
using testsupport::ProgramFolder;
using testsupport::ReadWholeFile;

class LogLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LOAD_WITH_ALTERED_SEARCH_PATH with a full path makes Windows look for Log.dll's own
        // dependencies in the program folder rather than beside the test runner.
        m_module = LoadLibraryExA((ProgramFolder() + "Log.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        ASSERT_NE(nullptr, m_module);
        m_create = reinterpret_cast<CreateLogInstanceFunc>(
            reinterpret_cast<void*>(GetProcAddress(m_module, "CreateLogInstance")));
        ASSERT_NE(nullptr, m_create);
    }
    // Each test frees the library it loaded in SetUp, so every logger must already be released by
    // then, since its methods live in the library.
    void TearDown() override { FreeLibrary(m_module); }

    // A logger made in folder, with or without the switch file there.
    ILog* MakeLogger(const testsupport::ScratchFolder& folder, bool switchedOn) {
        // An empty log.xml is enough: its presence alone switches logging on, as the test without
        // it shows no file is ever made.
        if (switchedOn) folder.WriteFile("log.xml", "");
        CurrentFolder current(folder.Path());
        // The logger is made while the current folder is the scratch folder, and the tests set it
        // again while logging, so the relative name "测试.log" lands there.
        return m_create("测试.log");
    }

    HMODULE m_module = nullptr;
    CreateLogInstanceFunc m_create = nullptr;
};

// "2026/12/14 17:02:03.123456 (1234)     " and the length of that prefix; 0 when it is not one.
size_t PrefixLength(const std::string& line) {
    // Each 'd' matches any digit and every other character must match exactly; the thread id has
    // no fixed width, so it is read after this loop. For "2026/12/14 17:02:03.123456 (1234)     x"
    // the shape takes 28 bytes, the id 4 and ")     " 6, giving 38.
    const char* shape = "dddd/dd/dd dd:dd:dd.dddddd (";
    size_t at = 0;
    for (; shape[at]; ++at) {
        if (at >= line.size()) return 0;
        bool digit = isdigit(static_cast<unsigned char>(line[at])) != 0;
        if (shape[at] == 'd' ? !digit : line[at] != shape[at]) return 0;
    }
    size_t digits = at;
    while (at < line.size() && isdigit(static_cast<unsigned char>(line[at]))) ++at;
    // An empty thread id, or anything but ')' and five spaces after it, rejects the line;
    // returning 0 makes substr keep the whole line, so a failing comparison shows it in full.
    if (at == digits || line.compare(at, 6, ")     ") != 0) return 0;
    return at + 6;
}

// Only text ended by '\n' becomes a line, so a last line written without its newline is not
// counted.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST_F(LogLibraryTest, WithoutLogXmlNoFileIsEverMade) {
    testsupport::ScratchFolder folder;
    ILog* log = MakeLogger(folder, false);
    ASSERT_NE(nullptr, log);
    CurrentFolder current(folder.Path());
    // Levels from below the threshold to far above it; none may create the file.
    for (int level : {1, 4, 128, 100000}) log->Log(level, "line %d\n", level);
    log->Close();
    log->Release();
    EXPECT_FALSE(FileExists(folder.Path() + "测试.log"));
}

// Level 3 and -5 are dropped, leaving 4 and 128; each format's '\n' ends the line, and the prefix
// carries the writing thread's id.
TEST_F(LogLibraryTest, WritesLevelsFromFourUpEachWithItsPrefix) {
    testsupport::ScratchFolder folder("日志");
    ILog* log = MakeLogger(folder, true);
    CurrentFolder current(folder.Path());
    log->Log(3, "三级\n");
    log->Log(4, "信息 %d\n", 4);
    log->Log(128, "错误 %s\n", "文件");
    log->Log(-5, "negative\n");
    log->Close();
    log->Release();
    std::vector<std::string> lines = Lines(ReadWholeFile(folder.Path() + "测试.log"));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("信息 4", lines[0].substr(PrefixLength(lines[0])));
    EXPECT_EQ("错误 文件", lines[1].substr(PrefixLength(lines[1])));
    for (const std::string& line : lines) {
        EXPECT_GT(PrefixLength(line), 0u) << line;
        // All four calls came from this thread, so each prefix must name it.
        EXPECT_NE(std::string::npos, line.find("(" + std::to_string(GetCurrentThreadId()) + ")     "));
    }
}

TEST_F(LogLibraryTest, LinesLongerThanTheFirstBufferAreWrittenWhole) {
    testsupport::ScratchFolder folder;
    ILog* log = MakeLogger(folder, true);
    CurrentFolder current(folder.Path());
    // Each argument is 25000 bytes plus "末", so the formatted line is over 50000 bytes; matching
    // it whole, including both final characters, shows the buffer grows and no multibyte character
    // is cut.
    std::string longText(25000, 'x');
    longText += "末";
    log->Log(4, "%s|%s\n", longText.c_str(), longText.c_str());
    log->Close();
    log->Release();
    std::vector<std::string> lines = Lines(ReadWholeFile(folder.Path() + "测试.log"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(longText + "|" + longText, lines[0].substr(PrefixLength(lines[0])));
}

TEST_F(LogLibraryTest, LinesFromManyThreadsStayWhole) {
    testsupport::ScratchFolder folder;
    ILog* log = MakeLogger(folder, true);
    CurrentFolder current(folder.Path());
    const int kThreads = 4;
    const int kLines = 200;
    std::string payload(300, 'p');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // log is captured by value and payload by reference; payload outlives the threads because
        // they are joined before the test returns.
        threads.emplace_back([log, t, &payload] {
            for (int i = 0; i < kLines; ++i) log->Log(128, "T%d line %d %s end\n", t, i, payload.c_str());
        });
    }
    for (std::thread& thread : threads) thread.join();
    log->Close();
    log->Release();
    std::vector<std::string> lines = Lines(ReadWholeFile(folder.Path() + "测试.log"));
    // next[t] is the index expected from thread t: lines of different threads may interleave, but
    // one thread's own must come in order.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        size_t prefix = PrefixLength(line);
        ASSERT_GT(prefix, 0u) << line;
        int t = -1;
        int i = -1;
        ASSERT_EQ(2, sscanf(line.c_str() + prefix, "T%d line %d", &t, &i)) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(next[t]++, i) << "lines of one thread keep their order";
        // The index ends at the first space after "line "; everything after it must be the payload
        // and " end", so no line was cut or mixed with another.
        EXPECT_EQ(payload + " end", line.substr(line.find(' ', line.find("line ") + 5) + 1)) << line;
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(kLines, next[t]) << t;
}

TEST_F(LogLibraryTest, CloseThenLogOpensTheFileAgainAndAppends) {
    testsupport::ScratchFolder folder;
    ILog* log = MakeLogger(folder, true);
    CurrentFolder current(folder.Path());
    log->Log(4, "first\n");
    // Close succeeds, and the next Log opens the file again and appends, so "first" is kept.
    EXPECT_EQ(0, log->Close());
    log->Log(4, "second\n");
    log->Close();
    log->Release();
    std::vector<std::string> lines = Lines(ReadWholeFile(folder.Path() + "测试.log"));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("first", lines[0].substr(PrefixLength(lines[0])));
    EXPECT_EQ("second", lines[1].substr(PrefixLength(lines[1])));
}

TEST_F(LogLibraryTest, NoLoggerWithoutAName) {
    // A null name gives no logger; LogInit and LogFini must both report 0.
    EXPECT_EQ(nullptr, m_create(nullptr));
    auto init = reinterpret_cast<LogInitFunc>(reinterpret_cast<void*>(GetProcAddress(m_module, "LogInit")));
    auto fini = reinterpret_cast<LogFiniFunc>(reinterpret_cast<void*>(GetProcAddress(m_module, "LogFini")));
    ASSERT_TRUE(init && fini);
    EXPECT_EQ(0, init());
    EXPECT_EQ(0, fini());
}

}  // namespace
