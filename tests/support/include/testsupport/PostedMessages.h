// Waiting for another thread of this process to take the messages posted to it so far.
#pragma once

#include <windows.h>

namespace testsupport {

// Posts a marker to the thread behind what was posted to it (to its windows or to the thread)
// and waits until its message loop takes the marker: the loop takes one message at a time, so
// everything posted before has been handled. The marker itself reaches no window. False when
// the thread has no message queue or does not get there within timeoutMs.
bool WaitForPostedMessages(DWORD threadId, DWORD timeoutMs = 15000);

}  // namespace testsupport
