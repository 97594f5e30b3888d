// A program that saves one file through the safe save, for the tests of saves in other programs:
//   safe_save_child cut <path> <event>
//       saves path, and once the content is written and closed, just before the replace, sets the
//       named event and waits to be killed;
//   safe_save_child race <path> <rounds> <letter> <event>
//       waits for the named event, then saves path rounds times as 100000 bytes of letter; exits
//       with 0, with the error of the first save that failed, or with -1 when it could not start.
//   safe_save_child steps <path> <length> <letter> <step> [program]
//       saves path as length bytes of letter and ends at once, as a killed program does, with
//       testsupport::kCutExitCode right after the step-th step of the save (counting from 1); exits with 0 when
//       the save ended before that step, else with its error. With "program" the file is saved as
//       a program file: whole only, a read-only file replaced and kept read-only.
//   safe_save_child read <path> <step>
//       reads path (which finishes a save cut short) and ends as above after the step-th step;
//       exits with 0 when the read ended first, or 1 when it failed.
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include "files/file_load.h"
#include "files/safe_save.h"
#include "save_seam.h"
#include "testsupport/SaveCut.h"

namespace {

const char* s_cutEvent = nullptr;

void WaitToBeKilled(const char*) {
    HANDLE cut = OpenEventA(EVENT_MODIFY_STATE, FALSE, s_cutEvent);
    if (cut) SetEvent(cut);
    Sleep(INFINITE);
}

int Cut(const char* path, const char* event) {
    s_cutEvent = event;
    files::SetBeforeReplaceForTests(WaitToBeKilled);
    const std::string bytes(300000, 'c');
    files::SaveBytesSafely(path, bytes.data(), bytes.size());
    return 3;  // never reached while the test kills it
}

int Race(const char* path, int rounds, char letter, const char* event) {
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, event);
    if (!go || WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) return -1;
    CloseHandle(go);
    const std::string bytes(100000, letter);
    for (int round = 0; round < rounds; ++round) {
        if (!files::SaveBytesSafely(path, bytes.data(), bytes.size())) {
            const DWORD error = GetLastError();
            return error != 0 ? static_cast<int>(error) : 1;
        }
    }
    return 0;
}

int Steps(const char* path, int length, char letter, int step, bool program) {
    testsupport::CutAfterSaveStep(step);
    const std::string bytes(static_cast<size_t>(length), letter);
    files::SaveOptions options;
    options.wholeOnly = options.keepReadOnly = program;
    const bool saved = files::SaveFileSafely(
        path, [&bytes](FILE* stream) { return fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size(); }, false,
        options);
    return saved ? 0 : static_cast<int>(GetLastError());
}

int Read(const char* path, int step) {
    testsupport::CutAfterSaveStep(step);
    std::string bytes;
    return files::ReadFileBytes(path, bytes, 64u << 20) == files::FileLoad::Loaded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "cut") == 0) return Cut(argv[2], argv[3]);
    if (argc == 6 && strcmp(argv[1], "race") == 0) return Race(argv[2], atoi(argv[3]), argv[4][0], argv[5]);
    if ((argc == 6 || argc == 7) && strcmp(argv[1], "steps") == 0)
        return Steps(argv[2], atoi(argv[3]), argv[4][0], atoi(argv[5]), argc == 7 && strcmp(argv[6], "program") == 0);
    if (argc == 4 && strcmp(argv[1], "read") == 0) return Read(argv[2], atoi(argv[3]));
    return -1;
}
