// CK9Connection: the connection object handed to callers; its workings are a
// CConnectionCore that its last Release shuts down.
#pragma once

#include <memory>

#include "connection_core.h"
#include "ref_counted.h"

namespace k9sdk {

class CK9Connection final : public CRefCounted<IK9Connection> {
public:
    // A connection with its threads running, or null when they cannot start.
    static CK9Connection* Make(const ConnectionSettings& settings);
    ~CK9Connection() override;

    int K9_CALL CreateForReceive(CCallbackInterface* callback) override;
    int K9_CALL Connect(unsigned int timeoutMs) override;
    int K9_CALL Close() override;
    const char* K9_CALL GetServerAddress(int* port) override;
    int K9_CALL GetStatus() override;
    const char* K9_CALL GetErrorText(int errorCode) override;
    int K9_CALL SendBiz(int function, IK9Packer* packer, int reserved1, int reserved2,
                        int reserved3) override;
    int K9_CALL ReceiveBiz(int sendHandle, void** result, unsigned int timeoutMs,
                           int reserved) override;
    int K9_CALL SendBizMsg(int function, IK9Packer* packer, int reserved1, int reserved2,
                           int reserved3, int reserved4, int reserved5, int reserved6) override;
    int K9_CALL Create(CCallbackInterface* callback) override;

private:
    CK9Connection() : CRefCounted<IK9Connection>("IK9Connection") {}

    std::shared_ptr<CConnectionCore> m_core;
};

}  // namespace k9sdk
