// CConnection: one handle of the HTTP transfer library with the client's proxy, carrying the
// transfers of one operation in turn, with progress reported to an optional target.
#pragma once

#include <windows.h>

#include "fw/String.h"
#include "update/UpdateTypes.h"

typedef void CURL;

class CConnection {
public:
    CConnection();
    virtual ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    void SetProxy(int kind, const char* address, int port, const char* user, const char* password);
    void SetProxy(const UP_PROXY_CFG& proxy) {
        SetProxy(proxy.kind, proxy.address, proxy.port, proxy.user, proxy.password);
    }

    // Fetches url (port, time limit in seconds) into the file at target, or discards the body
    // when target is NULL. True only when the transfer completed with HTTP status 200: an error
    // page is never taken for the file. Nothing is written when the target cannot be opened.
    bool Transfer(const char* url, int port, int seconds, const char* target);

    IDownloadProgressNotify* m_progress;   // null unless a user sets it
    volatile LONG* m_cancel;               // non-zero there aborts a running transfer
    long m_lastStatus;                     // HTTP status of the last transfer, 0 when none came

private:
    static size_t WriteToFile(char* data, size_t size, size_t count, void* file);
    static int OnProgress(void* self, long long total, long long now, long long, long long);

    CURL* m_handle;
    int m_proxyKind;
    CString m_proxyAddress;
    int m_proxyPort;
    CString m_proxyUser;
    CString m_proxyPassword;
    int m_begun;
    int m_ended;
};
