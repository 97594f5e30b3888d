// Stand-in for the software manager as the shell starts it: it records how it was started
// (start_record.h) and ends at once.
#include <windows.h>

#include "start_record.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    standin::RecordStart();
    return 0;
}
