// Removing a file that another program may hold open for a moment: a virus scanner, a backup tool,
// an indexer or an editor. The system refuses to remove a file while a holder shares no deletion;
// such a holder is waited for a bounded time, as a save waits for a held file.
#pragma once

namespace files {

// How long a removal or a replace waits for a program holding the file to let go.
const unsigned long kHeldWaitMs = 2000;

// Whether error is the system's answer for a file that another program holds open or has locked
// (a file being deleted under another handle answers ERROR_ACCESS_DENIED).
bool IsHeldError(unsigned long error);

// Whether error is the system's answer that nothing is at a path (file or path not found): the only
// answer that means a file is absent. Any other failure to reach it leaves it there, unknown.
bool IsNotFoundError(unsigned long error);

// Removes the file at path, waiting up to waitMs while another program holds it. A read-only file
// has its attribute cleared first, and back when it still cannot go. True when no file is at path
// afterwards, also when none was there; otherwise false with GetLastError telling why.
bool RemoveFileWaiting(const char* path, unsigned long waitMs = kHeldWaitMs);

}  // namespace files
