// The callback object that k9sdk.dll calls on its callback thread: CCallBack answers every
// operation in the program's default way, CMIVCallback logs the connection, starts the push
// subscription and the version check on registration and hands answers to the centre.
#pragma once

#include "k9callback.h"

class CBusinessProcessCenter;

class CCallBack : public CK9CallbackBase {
public:
    explicit CCallBack(CBusinessProcessCenter& centre) : m_centre(centre) {}
    virtual ~CCallBack() = default;

    // The program's default answers 0 to the three operations of IKnown.
    unsigned long K9_CALL QueryInterface(const char* iid, IKnown** ppv) override;
    unsigned long K9_CALL AddRef() override { return 0; }
    unsigned long K9_CALL Release() override { return 0; }
    // The link is gone: the reconnect thread connects again.
    void K9_CALL OnClose(IK9Connection* connection) override;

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
