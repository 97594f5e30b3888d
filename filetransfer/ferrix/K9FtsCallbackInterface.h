// K9FtsCallbackInterface: the middleware callback of a job's connection. Answers are fetched by
// the job's own receive call, so the callback only logs what the connection reports.
#pragma once

#include "k9sdk.h"

namespace ferrix {

class K9FtsCallbackInterface final : public CCallbackInterface {
public:
    explicit K9FtsCallbackInterface(int jobId) : m_jobId(jobId) {}
    ~K9FtsCallbackInterface() = default;

    // Owned by its job, never counted.
    unsigned long K9_CALL QueryInterface(const char* iid, IKnown** ppv) override;
    unsigned long K9_CALL AddRef() override { return 1; }
    unsigned long K9_CALL Release() override { return 1; }

    void K9_CALL OnConnect(IK9Connection* connection) override;
    void K9_CALL OnSecured(IK9Connection*) override {}
    void K9_CALL OnRegister(IK9Connection* connection) override;
    void K9_CALL OnClose(IK9Connection* connection) override;
    void K9_CALL OnSendDone(IK9Connection*, int, void*, void*, int) override {}
    void K9_CALL ReservedA(void*, void*, void*, void*) override {}
    void K9_CALL ReservedB(void*, void*, void*, void*) override {}
    int K9_CALL ReservedC() override { return 0; }
    void K9_CALL ReservedD() override {}
    void K9_CALL ReservedE() override {}
    void K9_CALL ReservedF() override {}
    void K9_CALL ReservedG() override {}
    void K9_CALL OnReceivedBiz(IK9Connection* connection, int sendHandle, void* lpUnPackerOrStr,
                               int result) override;
    void K9_CALL OnReceivedBizEx(IK9Connection*, int, const K9_BIZ_HEAD*, void*, int) override {}

private:
    int m_jobId;
};

}  // namespace ferrix
