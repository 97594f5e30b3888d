// CPatchInstaller: installs the staged files of an update into the destination folder, saving
// what each replaces, and undoes the installation when a copy fails; a journal lets the next run
// finish or undo one that was cut short. Runs on the window's worker thread and reports to the
// window with WMU_PATCH_NOTIFY.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "update/InstallJournal.h"
#include "InstallSeam.h"
#include "MendrowOptions.h"

#define WMU_PATCH_NOTIFY (WM_USER + 1)
enum { PATCH_NOTIFY_STATUS = 1, PATCH_NOTIFY_PROGRESS = 2, PATCH_NOTIFY_MESSAGE = 3 };

struct PATCH_ITEM {
    std::string source;       // a folder under the staging folder
    std::string destination;  // the same place under the destination
    std::string backup;       // the same place under the backup folder
    std::string name;
    std::string relative;     // the file's path under the staging folder, '/' separators
};

class CPatchInstaller {
public:
    explicit CPatchInstaller(const MendrowOptions& options);
    virtual ~CPatchInstaller();

    HWND m_window;
    int m_succeeded;
    HANDLE m_installMutex;   // held from start-up until the installation ends; closed here
    std::vector<PATCH_ITEM> m_items;
    CInstallSeam* m_seam;    // tests only

    void Collect();
    void Install();

    // The list's follow-up program: "autorun" of the first element of the staged flag file.
    std::string ReadAutorun() const;
    // Starts the follow-up program by its full path under the destination; false when it is
    // not a program under the destination or does not start.
    bool StartFollowUpProgram(const std::string& program) const;
    // Records the version option as DisplayVersion; on a registry failure the code, and the call
    // that failed in *failedCall, for ShowFatalError once the installation is settled.
    LONG WriteDisplayVersion(const char** failedCall) const;

    // The record of an installation under way: present (or marked finished, when another program
    // keeps it from going) from the first file replaced until every file is installed or put back.
    std::string JournalPath() const { return m_backupFolder + "/" + kInstallJournalName; }

protected:
    // Reports a registry failure and ends the process with the code (tests replace it).
    virtual void ShowFatalError(const char* function, LONG code) const;

private:
    void CollectFolder(const std::string& relative);
    void LoadStagedLists();
    bool IsListed(const std::string& relative) const;
    void Notify(int code, LPARAM argument) const;
    void Status(const char* text) const { Notify(PATCH_NOTIFY_STATUS, reinterpret_cast<LPARAM>(text)); }
    void Progress(size_t done, size_t total) const;
    void Fail(const std::string& text) const;
    void ShowCopyFailure(const std::string& path, DWORD error) const;
    void AtStep(const char* step) const;
    bool CopyOver(const std::string& from, const std::string& to, DWORD* error) const;

    bool OnlyTheMarkerIsStaged() const;
    bool CopyItems(CInstallJournal& journal, bool resume);
    bool MakeFolders(CInstallJournal& journal, const PATCH_ITEM& item, DWORD* error) const;
    bool SaveCopy(CInstallJournal& journal, const PATCH_ITEM& item, bool resume, DWORD* error) const;
    bool Replace(CInstallJournal& journal, const PATCH_ITEM& item, DWORD* error) const;
    std::string RecordedButNotStaged(const CInstallJournal& journal) const;
    bool RollBack(CInstallJournal& journal);
    bool Finish(CInstallJournal& journal, bool vouched);
    void RemoveStaging();

    MendrowOptions m_options;
    std::string m_stagingFolder;
    std::string m_backupFolder;
    bool m_listFound;
    std::set<std::string> m_listed;   // relative paths the staged lists name, normalised
    size_t m_stagedFiles;             // every file under the staging folder, listed or not
};

// Relative path of a list entry in the form the installer compares: '/' separators, lower case,
// no doubled separators.
std::string NormaliseListedPath(const std::string& path);
