// K9FtsCallbackInterface: the middleware callback of a job's connection. Answers are fetched by
// the job's own receive call, so the callback only logs what the connection reports.
#pragma once

#include "k9callback.h"

namespace ferrix {

class K9FtsCallbackInterface final : public CK9CallbackBase {
public:
    explicit K9FtsCallbackInterface(int jobId) : m_jobId(jobId) {}
    ~K9FtsCallbackInterface() = default;

    // Owned by its job, never counted (the base's answers).
    void K9_CALL OnConnect(IK9Connection* connection) override;
    void K9_CALL OnRegister(IK9Connection* connection) override;
    void K9_CALL OnClose(IK9Connection* connection) override;
    void K9_CALL OnReceivedBiz(IK9Connection* connection, int sendHandle, void* lpUnPackerOrStr,
                               int result) override;

private:
    int m_jobId;
};

}  // namespace ferrix
