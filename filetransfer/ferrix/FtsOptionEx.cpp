/*
 * Stores the proxy and server options given through SetOption and hands copies to readers through
 * Values. A recursive mutex guards the stored values on both paths.
 */
#include "FtsOptionEx.h"

#include <ace/Guard_T.h>

#include "library_state.h"

namespace ferrix {

namespace {

// A null argument is stored as an empty string.
std::string TextOf(const char* text) { return text ? text : ""; }

}  // namespace

long FtsOptionEx::AddRef() { return 1; }

long FtsOptionEx::Release() {
    delete this;
    return 0;
}

int FtsOptionEx::SetOption(const char* proxyType, const char* proxyAddress, int proxyPort,
                           const char* proxyUser, const char* proxyPassword, const char* serverList) {
    // Values are built and logged outside the lock and moved in under it. An exception leaves the
    // stored options unchanged, and the result is 0 in every case, including when the lock cannot
    // be taken.
    try {
        FtsOptionValues values;
        values.proxyType = TextOf(proxyType);
        values.proxyAddress = TextOf(proxyAddress);
        values.proxyPort = proxyPort;
        values.proxyUser = TextOf(proxyUser);
        values.proxyPassword = TextOf(proxyPassword);
        values.serverList = TextOf(serverList);
        // The password stays out of the log.
        WriteLog(FTS_LOG_INFO, "SetOption: ProxyType=%s, ProxyIp=%s, ProxyPort=%d, ProxyUser=%s, Servers=%s\n",
                 values.proxyType.c_str(), values.proxyAddress.c_str(), values.proxyPort,
                 values.proxyUser.c_str(), values.serverList.c_str());
        ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, 0);
        m_values = std::move(values);
    } catch (...) {
    }
    return 0;
}

FtsOptionValues FtsOptionEx::Values() {
    // If the lock cannot be taken, a default, empty set of options is returned.
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, FtsOptionValues());
    return m_values;
}

}  // namespace ferrix
