// The callback object that k9sdk.dll calls on its callback thread: CCallBack answers every
// operation in the program's default way, CMIVCallback logs the connection, starts the push
// subscription and the version check on registration and hands answers to the centre.
#pragma once

#include "k9sdk.h"

class CBusinessProcessCenter;

class CCallBack : public CCallbackInterface {
public:
    explicit CCallBack(CBusinessProcessCenter& centre) : m_centre(centre) {}
    virtual ~CCallBack() = default;

    unsigned long K9_CALL QueryInterface(const char* iid, IKnown** ppv) override;
    unsigned long K9_CALL AddRef() override { return 0; }
    unsigned long K9_CALL Release() override { return 0; }
    void K9_CALL OnConnect(IK9Connection*) override {}
    void K9_CALL OnSecured(IK9Connection*) override {}
    void K9_CALL OnRegister(IK9Connection*) override {}
    // The link is gone: the reconnect thread connects again.
    void K9_CALL OnClose(IK9Connection* connection) override;
    void K9_CALL OnSendDone(IK9Connection*, int, void*, void*, int) override {}
    void K9_CALL ReservedA(void*, void*, void*, void*) override {}
    void K9_CALL ReservedB(void*, void*, void*, void*) override {}
    int K9_CALL ReservedC() override { return 0; }
    void K9_CALL ReservedD() override {}
    void K9_CALL ReservedE() override {}
    void K9_CALL ReservedF() override {}
    void K9_CALL ReservedG() override {}
    void K9_CALL OnReceivedBiz(IK9Connection*, int, void*, int) override {}
    void K9_CALL OnReceivedBizEx(IK9Connection*, int, const K9_BIZ_HEAD*, void*, int) override {}

protected:
    CBusinessProcessCenter& m_centre;
};

class CMIVCallback : public CCallBack {
public:
    explicit CMIVCallback(CBusinessProcessCenter& centre) : CCallBack(centre) {}

    void K9_CALL OnConnect(IK9Connection* connection) override;
    void K9_CALL OnRegister(IK9Connection* connection) override;
    void K9_CALL OnClose(IK9Connection* connection) override { OnConnectionClosed(connection); }
    void K9_CALL OnReceivedBizEx(IK9Connection* connection, int sendHandle, const K9_BIZ_HEAD* bizHead,
                                 void* lpUnPackerOrStr, int result) override;

    void OnConnectionClosed(IK9Connection* connection);
};
