// The patch installer run in the test's own process, as Mendrow's worker runs it, over updates
// staged the way the update client or the software manager leaves them: a seam fails chosen copies,
// acts at a named step and ends a run at a chosen step as a cut would; the program folder is read
// back for comparison.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "InstallSeam.h"
#include "testsupport/ScratchFolder.h"

namespace mendrowtest {

// Thrown at a step to end the run there, as the end of the process would.
struct Cut {
    std::string step;
};

// Fails the copies or the flushes of copies a test picks, calls a test back at each step and ends
// the run at the n-th step.
class Seam : public CInstallSeam {
public:
    // Whether the n-th copy of the run (counted from 1) fails.
    std::function<bool(size_t n, const std::string& from, const std::string& to)> fails;
    DWORD error = ERROR_DISK_FULL;
    // Whether the flush of the copy just written to path fails, with flushError.
    std::function<bool(const std::string& path)> flushFails;
    DWORD flushError = ERROR_IO_DEVICE;
    size_t cutAt = 0;   // 0: never
    std::function<void(const std::string& step)> onStep;
    size_t copies = 0;
    std::vector<std::string> flushed;   // the paths whose flush was asked for, in order
    std::vector<std::string> steps;

    DWORD CopyError(const std::string& from, const std::string& to) override;
    DWORD FlushError(const std::string& path) override;
    void AtStep(const char* step) override;
};

bool FromStaging(size_t, const std::string& from, const std::string&);
bool FromBackup(size_t, const std::string& from, const std::string&);

// Every file (with its bytes) and folder under a program folder, but the installer's own two folders.
using Tree = std::map<std::string, std::string>;
Tree ProgramTree(const std::string& folder);
std::string Describe(const Tree& tree);

// The staged list's line for a file under the program folder.
std::string ListedFile(const std::string& relative);

struct StagedFile {
    std::string relative;   // under the program folder, '\' separators
    std::string content;
};

// A program folder and the updates staged for it: in the update client's form (under the program
// folder, its list in config\ and the marker written last) or in the software manager's (a download
// folder of its own, its list at the top and no marker). With a version, every run records it
// under a registry key of the test's own.
class Installation {
public:
    enum Form { kUpdateClient, kSoftwareManager };
    explicit Installation(Form form = kUpdateClient, const std::string& version = "");
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Full paths with a closing '\': the program folder, and the folder the installer is given as
    // its source (the program folder itself in the update client's form).
    const std::string& Program() const { return m_program.Path(); }
    const std::string& Source() const;
    void Write(const std::string& relative, const std::string& content) const;
    // Stages the files with their list over an empty staging folder, as a whole download leaves them.
    void Stage(const std::vector<StagedFile>& files) const;

    // Runs the installer with the seam; whether it succeeded. A cut or the end of the process on a
    // registry failure ends the run where it is; the failure is added to fatals, and the texts of
    // the boxes the run showed to messages.
    int Run(CInstallSeam* seam = nullptr);
    // Starts the installer again, as its callers do, while anything would bring them to: a journal
    // waiting and, in the update client's form, a marker. A few starts at most.
    void Settle();

    Tree Files() const { return ProgramTree(Program()); }
    // Everything under the installer's own folders: the saved copies with the journal, the staging.
    Tree Backup() const { return ProgramTree(Source() + "updatebackup\\"); }
    Tree Staging() const { return ProgramTree(Source() + "updatetemp\\"); }
    std::string JournalPath() const { return Source() + "updatebackup\\install.journal"; }
    bool Has(const std::string& relative) const;
    bool ReadOnly(const std::string& relative) const;
    bool MarkerStands() const;
    bool Unsettled() const;
    // The recorded DisplayVersion; "(none)" when there is none.
    std::string DisplayVersion() const;
    // Removes the registry key, so that recording the version fails as with a key that is missing.
    void DropRegistryKey() const;

    std::vector<std::string> fatals;   // the registry failures runs ended with, in order
    std::vector<std::string> messages;   // the boxes of every run, in order

private:
    Form m_form;
    std::string m_version;
    std::string m_registryLocation;
    testsupport::ScratchFolder m_program{"安装程序"};
    testsupport::ScratchFolder m_download{"下载"};
};

}  // namespace mendrowtest
