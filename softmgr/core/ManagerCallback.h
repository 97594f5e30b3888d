// The middleware SDK's callback of the software manager's channel: the link is usable (send the
// first requests), lost (wake the reconnect thread), and answers and pushes.
#pragma once

#include "k9callback.h"

class CSoftwareManagerCore;

class CSoftCallBack : public CK9CallbackBase {
public:
    explicit CSoftCallBack(CSoftwareManagerCore* core) : m_core(core) {}
    virtual ~CSoftCallBack() = default;

    unsigned long K9_CALL QueryInterface(const char*, IKnown**) override { return 0; }
    // The core owns the object: no counting.
    unsigned long K9_CALL AddRef() override { return 0; }
    unsigned long K9_CALL Release() override { return 0; }
    void K9_CALL OnConnect(IK9Connection* connection) override;
    void K9_CALL OnClose(IK9Connection* connection) override;
    void K9_CALL OnReceivedBiz(IK9Connection*, int, void*, int) override;

protected:
    CSoftwareManagerCore* m_core;
};

class CManagerCallback : public CSoftCallBack {
public:
    using CSoftCallBack::CSoftCallBack;

    void K9_CALL OnConnect(IK9Connection* connection) override;
    void K9_CALL OnRegister(IK9Connection* connection) override;
    void K9_CALL OnClose(IK9Connection* connection) override;
    void K9_CALL OnReceivedBiz(IK9Connection*, int, void*, int) override {}
    void K9_CALL OnReceivedBizEx(IK9Connection* connection, int sendHandle, const K9_BIZ_HEAD* head,
                                 void* unpackerOrText, int result) override;
};
