// Stand-in for the quote and trade client program that the shell starts: it records how it was
// started (start_record.h) and runs until it is ended from outside.
#include <windows.h>

#include "start_record.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    standin::RecordStart();
    for (;;) Sleep(INFINITE);
}
