/*
 * Destructor of a launcher record; a record without a process handle releases nothing.
 */
#include "ProcessInfo.h"

ProcessInfo::~ProcessInfo() {
    if (!process) return;
    if (terminateOnExit) TerminateProcess(process, 0);
    if (thread) CloseHandle(thread);
    CloseHandle(process);
}
