// What the launcher's tests share: a program folder of their own whose processes are all ended
// at the end of the test, the start records of the recording stand-ins, and the test's log.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <testsupport/ScratchFolder.h>

namespace launchertest {

const DWORD kWaitMs = 15000;

// One start of a recording stand-in (outside/QuoteClient/start_record.h).
struct StartRecord {
    DWORD processId = 0;
    int show = -1;
    std::string commandLine;
    std::string folder;
    std::string firstArgument;  // the C runtime's argv[0]
};

// The records in the stand-in's "command_line.txt" of that folder, in order of starting.
std::vector<StartRecord> ReadStartRecords(const std::string& folder);
// Waits until the folder holds at least count records; the last one, or an empty record.
StartRecord WaitForStartRecord(const std::string& folder, size_t count = 1);

bool IsRunning(DWORD processId);
// Waits for the process to end; its exit code in *code when it could be read.
bool WaitForEnd(DWORD processId, DWORD* code = nullptr, DWORD timeoutMs = kWaitMs);

// What the test program's own logger wrote ("log\shell_launcher_test.log" beside it).
std::string LogText();

// A scratch program folder for one test; every process running from it is ended at the end.
class ScratchProgramTest : public ::testing::Test {
protected:
    void TearDown() override;
    // Copies a file of the build folder (relative path, e.g. "SoftwareCenter\\kvrn\\Tavlen.exe")
    // to the same relative path here, or under another name; its full path.
    std::string CopyBuilt(const std::string& relative, const std::string& as = "");
    // The test child program (wait / exit-when) copied to that relative path; its full path.
    std::string Child(const std::string& relative) { return CopyBuilt("launcher_test_child.exe", relative); }
    std::string Root() const { return scratch.Path(); }

    testsupport::ScratchFolder scratch{"launcher-test"};
};

}  // namespace launchertest
