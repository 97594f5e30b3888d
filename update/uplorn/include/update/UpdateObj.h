// CUpdateObj: one update run of a host program over HTTP. Each starter returns at once and runs
// its operation on a worker thread; the caller polls GetUpdateState and then reads the result.
// Exported whole by Uplorn.dll.
#pragma once

#include <windows.h>

#include <vector>

#include "fw/Thread.h"
#include "update/FileCRC32.h"
#include "update/UpdateHelper.h"
#include "update/UpdateTypes.h"
#include "update/UplornExport.h"

// Sent to the progress window while files download: wParam the percent done, lParam 0.
#define WMU_UPDATE_PROGRESS (WM_USER + 1001)

enum eUpdateState {
    UPDATE_STATE_IDLE = 0,
    UPDATE_STATE_CHECKING = 1,
    UPDATE_STATE_CHECK_DONE = 2,
    UPDATE_STATE_LOADING_LOG = 3,
    UPDATE_STATE_LOG_LOADED = 4,
    UPDATE_STATE_LOADING_LIST = 5,
    UPDATE_STATE_LIST_LOADED = 6,
    UPDATE_STATE_DOWNLOADING = 7,
    UPDATE_STATE_DOWNLOADED = 8,
};

enum eUpdateType {
    UPDATE_TYPE_NONE = 0,
    UPDATE_TYPE_PATCH = 1,
    UPDATE_TYPE_MINOR = 2,
    UPDATE_TYPE_MAJOR = 3,
};

class CUpdateList;

class UPLORN_API CUpdateObj {
public:
    CUpdateObj();
    virtual ~CUpdateObj();
    // Used in place and never copied; the assignment exists for the export surface only.
    CUpdateObj& operator=(const CUpdateObj&);

    eUpdateState GetUpdateState();
    void CheckVersion();
    eUpdateType CheckVersionResult();
    void LoadLog();
    int AskUserUpdate(HWND parent, int kind);
    int AskUserUpdateResult();
    void EnableAskUserDialog(int enable);
    void DownloadList();
    int DownloadListResult();
    void DownloadFiles(HWND progress);
    void DownloadFilesTerminate();
    int DownloadFilesResult();
    void UpdateConfig();
    int IsUpdateConfigFinished();
    int GetUpdateConfigCount();

    // The change-log text of the question: the entries newer than the installed version and not
    // newer than the server's.
    CString ComposeLogText() const;
    const std::vector<LOGITEM>& ChangeLog() const { return m_log; }

protected:
    void CheckVersionImpl(int reentered);
    void LoadLogImpl();
    void DownloadListImpl();
    void DownloadFilesImpl();
    void UpdateConfigImpl();
    void LoadServerConfig();
    int SaveServerConfig(std::vector<UP_SERVER_CFG> servers);
    int IsServerListUpdated(std::vector<UP_SERVER_CFG> oldList, std::vector<UP_SERVER_CFG> newList);
    void LoadProxyInfo();
    void SetUpdateState(eUpdateState state);

    static UINT __cdecl ThreadCheckVersion(LPVOID self);
    static UINT __cdecl ThreadLoadLog(LPVOID self);
    static UINT __cdecl ThreadDownloadList(LPVOID self);
    static UINT __cdecl ThreadDownloadFiles(LPVOID self);
    static UINT __cdecl ThreadUpdateConfig(LPVOID self);

    IServerTester* m_tester;
    eUpdateState m_state;
    std::vector<UP_SERVER_CFG> m_servers;
    UP_PROXY_CFG m_proxy;
    CUpdateList* m_fileList;
    CUpdateList* m_configList;
    CRITICAL_SECTION* m_lock;
    eUpdateType m_versionResult;
    int m_localVersion[3];
    int m_serverVersion[3];
    HANDLE m_checkThread;
    std::vector<LOGITEM> m_log;
    HANDLE m_logThread;
    int m_askResult;
    int m_listResult;
    HANDLE m_listThread;
    int m_downloadResult;
    HANDLE m_downloadThread;
    int m_configFinished;
    int m_configCount;
    HANDLE m_configThread;
    int m_askDialogEnabled;
    volatile LONG m_cancelDownload;   // set by DownloadFilesTerminate, read by the transfers

private:
    CUpdateObj(const CUpdateObj&);
    void StartWorker(AFX_THREADPROC proc, HANDLE* handle);
};
