// The transfer library brings the socket headers, which must come before windows.h.
#include <curl/curl.h>

#include "Connection.h"

#include <stdio.h>

namespace {

// The library starts itself once for the process, on its first use.
void StartLibraryOnce() {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)started;
}

void Wipe(CString& secret) {
    if (!secret.IsEmpty()) SecureZeroMemory(secret.GetBuffer(), secret.GetLength());
    secret.Empty();
}

}  // namespace

CConnection::CConnection()
    : m_progress(nullptr), m_cancel(nullptr), m_lastStatus(0), m_handle(nullptr), m_proxyKind(0),
      m_proxyPort(0), m_begun(0), m_ended(0), m_file(nullptr), m_received(0), m_maxBytes(kNoByteBound) {
    StartLibraryOnce();
    m_handle = curl_easy_init();
}

CConnection::~CConnection() {
    if (m_handle) curl_easy_cleanup(m_handle);
    Wipe(m_proxyPassword);
}

void CConnection::SetProxy(int kind, const char* address, int port, const char* user, const char* password) {
    m_proxyKind = kind;
    m_proxyAddress = address;
    m_proxyPort = port;
    m_proxyUser = user;
    Wipe(m_proxyPassword);
    m_proxyPassword = password;
    if (!m_handle) return;
    long type = CURLPROXY_HTTP;
    if (kind == 1) type = CURLPROXY_SOCKS4;
    else if (kind == 2) type = CURLPROXY_SOCKS4A;
    else if (kind == 3) type = CURLPROXY_SOCKS5;
    curl_easy_setopt(m_handle, CURLOPT_PROXYTYPE, type);
    // An empty host tells the library to use no proxy at all (not even the environment's).
    curl_easy_setopt(m_handle, CURLOPT_PROXY, m_proxyAddress.GetString());
    curl_easy_setopt(m_handle, CURLOPT_PROXYPORT, static_cast<long>(port));
    CString credentials;
    credentials.Format("%s:%s", m_proxyUser.GetString(), m_proxyPassword.GetString());
    curl_easy_setopt(m_handle, CURLOPT_PROXYUSERPWD, credentials.GetString());
    Wipe(credentials);   // the library keeps its own copy
}

size_t __cdecl CConnection::WriteToFile(char* data, size_t size, size_t count, void* self) {
    CConnection* connection = static_cast<CConnection*>(self);
    const size_t bytes = size * count;
    // Past the bound nothing more is taken: a short count ends the transfer with a write error.
    // Plain C calls only, so nothing here throws.
    if (connection->m_maxBytes != kNoByteBound &&
        static_cast<long long>(bytes) > connection->m_maxBytes - connection->m_received)
        return 0;
    connection->m_received += static_cast<long long>(bytes);
    if (!connection->m_file) return bytes;
    return fwrite(data, 1, bytes, connection->m_file);
}

int __cdecl CConnection::OnProgress(void* self, long long total, long long now, long long, long long) {
    CConnection* connection = static_cast<CConnection*>(self);
    if (connection->m_cancel && *connection->m_cancel) return 1;
    // The progress target is the caller's code: whatever it throws, an allocation failure
    // included, aborts the transfer here rather than unwind through the library.
    try {
        connection->ReportProgress(total, now);
    } catch (...) {
        return 1;
    }
    return 0;
}

void CConnection::ReportProgress(long long total, long long now) {
    // Before the length is known the library reports 0 of 0; that is no end of the transfer.
    if (total <= 0) return;
    double totalBytes = static_cast<double>(total);
    double nowBytes = static_cast<double>(now);
    if (IDownloadProgressNotify* target = m_progress) {
        if (!m_begun) target->OnDownloadBegin(this, totalBytes);
        if (!m_ended) {
            target->OnDownloadProgress(this, nowBytes, totalBytes);
            if (now == total) target->OnDownloadEnd(this, totalBytes);
        }
    }
    m_begun = 1;
    if (now == total) m_ended = 1;
}

bool CConnection::Transfer(const char* url, int port, int seconds, long long maxBytes, const char* target) {
    m_lastStatus = 0;
    if (!m_handle || !url) return false;
    FILE* file = nullptr;
    if (target) {
        file = fopen(target, "wb");
        if (!file) return false;
        setvbuf(file, nullptr, _IOFBF, 256 * 1024);
    }
    m_file = file;
    m_received = 0;
    m_maxBytes = maxBytes < 0 ? kNoByteBound : maxBytes;
    curl_easy_setopt(m_handle, CURLOPT_URL, url);
    curl_easy_setopt(m_handle, CURLOPT_PORT, static_cast<long>(port));
    // The whole transfer's time, connecting included; it does not bound a body that arrives fast,
    // which the byte bound does.
    curl_easy_setopt(m_handle, CURLOPT_TIMEOUT, static_cast<long>(seconds));
    // An announced length above the bound is refused with the head, before any body byte.
    curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBytes));
    // Only the web's own schemes: a list from the server cannot make us read files or other services.
    curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_BUFFERSIZE, 256L * 1024L);
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &CConnection::WriteToFile);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &CConnection::OnProgress);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
    CURLcode code = curl_easy_perform(m_handle);
    long status = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    m_lastStatus = status;
    bool written = true;
    if (file) written = fclose(file) == 0;
    m_file = nullptr;
    m_begun = 0;
    m_ended = 0;
    const bool ok = code == CURLE_OK && status == 200 && written;
    // What a refused, cut or failed body left is no copy of the server's file.
    if (!ok && target) DeleteFileA(target);
    return ok;
}
