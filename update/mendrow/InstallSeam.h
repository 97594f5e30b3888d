// CInstallSeam: a test's hold on an installation, to fail a chosen copy or the flush of a copy as a
// full disk or a denied file would and to end a run at a named step as a power cut would. Mendrow
// sets none.
#pragma once

#include <windows.h>

#include <string>

class CInstallSeam {
public:
    virtual ~CInstallSeam() {}
    // The system's error code the copy of from onto to fails with instead of running; 0 runs it.
    virtual DWORD CopyError(const std::string& from, const std::string& to) { return 0; }
    // The system's error code the flush of a copy just written to path fails with; 0 flushes it.
    virtual DWORD FlushError(const std::string& path) { return 0; }
    // Passed at each step boundary of a run; a test that cuts the run there throws.
    virtual void AtStep(const char* step) {}
};
