// A program that saves one file through the safe save, for the tests of saves in other programs:
//   safe_save_child cut <path> <event>
//       saves path, and once the content is written and closed, just before the replace, sets the
//       named event and waits to be killed;
//   safe_save_child race <path> <rounds> <letter> <event>
//       waits for the named event, then saves path rounds times as 100000 bytes of letter; exits
//       with 0, with the error of the first save that failed, or with -1 when it could not start.
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include "files/safe_save.h"
#include "save_seam.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "cut") == 0) return Cut(argv[2], argv[3]);
    if (argc == 6 && strcmp(argv[1], "race") == 0) return Race(argv[2], atoi(argv[3]), argv[4][0], argv[5]);
    return -1;
}
