/*
 * Runs the decoder through StartProgram with each path in double quotes and its window hidden,
 * then waits: without a limit when no cancel flag is given, otherwise in 100 ms steps so that a
 * set flag can end the tool.
 */
#include "launch/lzma_decoder.h"

#include "launch/start_program.h"

namespace launch {

bool RunLzmaDecoder(const std::string& tool, const std::string& input, const std::string& output, const char* folder,
                    volatile LONG* cancel, DWORD* exitCode, DWORD* startError) {
    const std::string commandLine = "\"" + tool + "\" d \"" + input + "\" \"" + output + "\"";
    PROCESS_INFORMATION process = {};
    if (!StartProgram(tool, commandLine, folder, SW_HIDE, &process, startError)) return false;
    CloseHandle(process.hThread);
    if (!cancel) {
        WaitForSingleObject(process.hProcess, INFINITE);
    } else {
        while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
            if (*cancel) {
                TerminateProcess(process.hProcess, 1);
                WaitForSingleObject(process.hProcess, 5000);
                break;
            }
        }
    }
    DWORD code = 1;
    // Where the exit code cannot be read, 1 stands.
    if (!GetExitCodeProcess(process.hProcess, &code)) code = 1;
    CloseHandle(process.hProcess);
    *exitCode = code;
    return true;
}

}  // namespace launch
