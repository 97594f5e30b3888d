// Reading an INI file through the profile calls: under the file's lock, and from the file that
// holds its last save. A save into a file that another program held may have been cut short while
// it wrote into the file; it is finished first, or, where it cannot be now, its pending file (the
// whole new bytes) is what the profile calls read.
#pragma once

#include <string>

#include "IniFileLock.h"

// Drops what the profile calls of this process keep of the file at path: they keep a file's
// contents by its name and take them again only when the file's time has changed, which a file
// system with coarse times does not always show. On Windows this is the calls' own flush.
void ForgetProfileCache(const std::string& path);

// Holds the file's lock from construction to destruction and names the file that the profile
// calls are to read for path (as they find it: a name without a folder lies in the Windows folder).
class CIniFileRead {
public:
    explicit CIniFileRead(const char* path);
    ~CIniFileRead();
    CIniFileRead(const CIniFileRead&) = delete;
    CIniFileRead& operator=(const CIniFileRead&) = delete;

    // False when the file's bytes are not known now (a save under way holds its pending file past
    // the wait, or the pending file cannot be opened; GetLastError after construction tells why):
    // a reader then fails as for a file it cannot read.
    bool Readable() const { return m_readable; }
    // The path to give the profile calls while Readable(): the file or its pending file; a NULL
    // path stays NULL (the profile calls' own win.ini, which nothing of ours saves).
    const char* Path() const { return m_readPath; }

private:
    CIniFileLock m_lock;
    std::string m_lastSave;
    const char* m_readPath;
    bool m_readable;
    bool m_fromPending;
};
