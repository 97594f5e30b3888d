// CUpdateList: a file list (update.xml, or config_update.xml with the configuration flag), the
// choice of files whose local copy differs, and their download into the staging folder.
#pragma once

#include <windows.h>

#include <vector>

#include <files/safe_copy.h>
#include <files/save_steps.h>

#include "update/FileCRC32.h"
#include "update/UpdateTypes.h"

class CUpdateList : public IDownloadProgressNotify {
public:
    explicit CUpdateList(int configuration);
    ~CUpdateList() override;

    void SetProxy(const UP_PROXY_CFG& proxy) { m_proxy = proxy; }
    void SetTester(IServerTester* tester) { m_tester = tester; }
    void SetProgressWindow(HWND window) { m_progressWindow = window; }
    void SetCancelFlag(volatile LONG* cancel) { m_cancel = cancel; }
    // The tests' hold on the copies into the program folder, to fail one in its middle.
    void SetCopySeam(const files::CopyChunkSeam& seam) { m_copySeam = seam; }
    // The tests' hold on the steps of those copies' saves, to end the program after one.
    void SetSaveStepHook(files::SaveStepHook hook) { m_saveStepHook = hook; }

    int ParseList(const char* path);
    void SelectFiles(std::vector<UP_FILE_ITEM>& selected);
    int Download();
    // Copies a staged file over its place in the program folder, whole or not at all: programs
    // there are started and copied from at any time, so a program holding the file is waited for,
    // never written into, and a read-only file is replaced and stays read-only. False with
    // GetLastError set on a failure.
    bool CopyIntoPlace(const char* staged, const char* target) const;

    void OnDownloadBegin(void* transfer, double total) override;
    void OnDownloadProgress(void* transfer, double now, double total) override;
    void OnDownloadEnd(void* transfer, double total) override;

    const std::vector<UP_FILE_ITEM>& Entries() const { return m_entries; }
    const CString& Autorun() const { return m_autorun; }

private:
    // The entries to download, each once, or false for a list that cannot be staged as it stands:
    // a name that leaves its folder or names a device; two entries, or an entry and the client's
    // own files, that write one file; a configuration file copied into a staging folder. Names
    // are compared as the file system compares them. A repeat of an entry (same file, same
    // source) is planned once.
    bool PlanStaging(const CString& base, std::vector<UP_FILE_ITEM>* planned) const;
    CString StagingFolder(const CString& base) const;
    void SelectFrom(const std::vector<UP_FILE_ITEM>& entries, std::vector<UP_FILE_ITEM>& selected);
    bool DownloadEntry(class CConnection& connection, const UP_FILE_ITEM& entry, const CString& base);
    void SendPercent(long long doneBytes);

    int m_configuration;
    int m_parsed;
    int m_downloaded;
    CString m_sysversion;
    int m_version[3];
    CString m_autorun;
    CString m_serverAddress;
    int m_serverPort;
    std::vector<UP_FILE_ITEM> m_entries;
    long long m_totalBytes;
    long long m_doneBytes;
    CFileCRC32 m_crc;
    HWND m_progressWindow;
    IServerTester* m_tester;
    UP_PROXY_CFG m_proxy;
    volatile LONG* m_cancel;
    files::CopyChunkSeam m_copySeam;
    files::SaveStepHook m_saveStepHook;
};

// Whether a path or name from a list stays under its base folder: relative, no drive, no ':',
// no leading separator (UNC included), no ".." step and no step naming a device. Empty is allowed
// (the base itself).
bool IsSafeListPath(const char* text);
