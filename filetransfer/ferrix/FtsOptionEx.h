// FtsOptionEx: the connection options that jobs made from it use (proxy and file servers).
// Not counted: Release deletes it at once, whatever AddRef was called.
#pragma once

#include <string>

#include <ace/Recursive_Thread_Mutex.h>

#include "ferrix/FtsInterface.h"

namespace ferrix {

struct FtsOptionValues {
    std::string proxyType;  // empty: no proxy
    std::string proxyAddress;
    int proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;
    std::string serverList;
};

class FtsOptionEx final : public IFtsOption {
public:
    FtsOptionEx() = default;
    FtsOptionEx(const FtsOptionEx&) = delete;
    FtsOptionEx& operator=(const FtsOptionEx&) = delete;

    long AddRef() override;
    long Release() override;
    int SetOption(const char* proxyType, const char* proxyAddress, int proxyPort, const char* proxyUser,
                  const char* proxyPassword, const char* serverList) override;

    // A copy, so that a job thread never reads while a caller writes.
    FtsOptionValues Values();

private:
    ~FtsOptionEx() = default;

    ACE_Recursive_Thread_Mutex m_lock;
    FtsOptionValues m_values;
};

}  // namespace ferrix
