// CConnection: one handle of the HTTP transfer library with the client's proxy, carrying the
// transfers of one operation in turn, with progress reported to an optional target.
#pragma once

#include <windows.h>

#include <stdio.h>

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

    // A body without a byte bound: only for files that go to disk and are never read whole.
    static const long long kNoByteBound = 0;

    // Fetches url (port, time limit in seconds) into the file at target, or discards the body
    // when target is NULL. True only when the transfer completed with HTTP status 200: an error
    // page is never taken for the file. A body longer than maxBytes fails the transfer: an
    // announced length above it before any byte is taken, a body without one when it passes it.
    // Nothing is written when the target cannot be opened; a failed transfer leaves no target.
    bool Transfer(const char* url, int port, int seconds, long long maxBytes, const char* target);

    IDownloadProgressNotify* m_progress;   // null unless a user sets it
    volatile LONG* m_cancel;               // non-zero there aborts a running transfer
    long m_lastStatus;                     // HTTP status of the last transfer, 0 when none came

private:
    // Called by the transfer library, which is C: nothing may be thrown through it. A failure
    // inside either ends the transfer on its failure path.
    static size_t __cdecl WriteToFile(char* data, size_t size, size_t count, void* self);
    static int __cdecl OnProgress(void* self, long long total, long long now, long long, long long);
    void ReportProgress(long long total, long long now);

    CURL* m_handle;
    int m_proxyKind;
    CString m_proxyAddress;
    int m_proxyPort;
    CString m_proxyUser;
    CString m_proxyPassword;
    int m_begun;
    int m_ended;
    FILE* m_file;             // the running transfer's target, null when its body is discarded
    long long m_received;     // body bytes the running transfer took so far
    long long m_maxBytes;     // its bound, kNoByteBound for none
};
