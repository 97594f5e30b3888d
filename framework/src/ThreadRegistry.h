// Which CWinThread object runs on which thread (for AfxGetThread).
#pragma once

#include <windows.h>

class CWinThread;

void FwRegisterThread(DWORD threadId, CWinThread* thread);
void FwUnregisterThread(DWORD threadId, CWinThread* thread);   // only while it is still the one registered
CWinThread* FwFindThread(DWORD threadId);
