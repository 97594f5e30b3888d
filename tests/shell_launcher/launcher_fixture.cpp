/*
 * Shared helpers for the launcher tests. Start records come from the text file a recording program
 * writes into its own folder, and WaitForStartRecord polls that file until enough have appeared.
 * IsRunning and WaitForEnd work from a process id alone, so they also cover processes the launcher
 * never started. TearDown ends every process whose executable lies under the scratch root, which
 * CopyBuilt and Child fill from the build folder.
 */
#include "launcher_fixture.h"

#include <sstream>

#include "LogClient.h"
#include "PsapiHelper.h"
#include <testsupport/Files.h>

namespace launchertest {

// The launcher logs through the program's main logging client.
CMainLogClient g_testLog("shell_launcher_test");

std::vector<StartRecord> ReadStartRecords(const std::string& folder) {
    std::vector<StartRecord> records;
    std::istringstream text(testsupport::ReadWholeFile(folder + "command_line.txt"));
    // Records end with a NUL and fields split on tabs; getline yields nothing after a trailing
    // tab, so an empty argv[0] arrives as four fields and is restored here, while other counts are
    // skipped.
    for (std::string line; std::getline(text, line, '\0');) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() == 4) fields.push_back("");  // an empty last field
        if (fields.size() != 5) continue;
        StartRecord record;
        record.processId = std::stoul(fields[0]);
        record.show = std::stoi(fields[1]);
        record.commandLine = fields[2];
        record.folder = fields[3];
        record.firstArgument = fields[4];
        records.push_back(record);
    }
    return records;
}

StartRecord WaitForStartRecord(const std::string& folder, size_t count) {
    std::vector<StartRecord> records;
    testsupport::WaitUntil([&] {
        records = ReadStartRecords(folder);
        return records.size() >= count;
    }, kWaitMs);
    // After a timeout with too few records, a default record comes back with processId 0 and show
    // -1.
    return records.size() >= count ? records.back() : StartRecord();
}

bool IsRunning(DWORD processId) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process) return false;
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

bool WaitForEnd(DWORD processId, DWORD* code, DWORD timeoutMs) {
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    // A process that cannot be opened counts as ended, and *code keeps the caller's value.
    if (!process) return true;  // gone already
    bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    if (ended && code) GetExitCodeProcess(process, code);
    CloseHandle(process);
    return ended;
}

std::string LogText() { return testsupport::ReadWholeFile(testsupport::ProgramFolder() + "log\\shell_launcher_test.log"); }

void ScratchProgramTest::TearDown() {
    const CString root = Root().c_str();
    CPsapiHelper psapi;
    std::vector<DWORD> left;
    psapi.ForEachProcess([&](HANDLE, DWORD processId, const CString& path) {
        // Ids are collected here and ended only after the enumeration, matching the path prefix
        // case-insensitively.
        if (path.Left(root.GetLength()).CompareNoCase(root) == 0) left.push_back(processId);
    });
    for (DWORD processId : left) {
        CPsapiHelper::TerminateProcessById(processId, 99);
        WaitForEnd(processId);
    }
}

std::string ScratchProgramTest::CopyBuilt(const std::string& relative, const std::string& as) {
    const std::string target = as.empty() ? relative : as;
    size_t slash = target.find_last_of('\\');
    // For "with blank\\Tavlen.exe" the folder "with blank" is made under the root and the name is
    // Tavlen.exe; a target without a backslash goes into the root itself.
    std::string folder = slash == std::string::npos ? Root() : scratch.MakeFolder(target.substr(0, slash));
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // FALSE lets an existing file be overwritten; the full path is returned even if the copy
    // failed.
    CopyFileA((testsupport::ProgramFolder() + relative).c_str(), (folder + name).c_str(), FALSE);
    return folder + name;
}

}  // namespace launchertest
