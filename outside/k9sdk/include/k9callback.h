// CK9CallbackBase: a callback that does nothing. Every operation returns at once (answering 1
// from the three of IKnown: it hands out no interface and counts no references, so its owner
// keeps it alive until the connection is released). Owners derive from it and override the
// operations they act on.
#pragma once

#include "k9sdk.h"

class CK9CallbackBase : public CCallbackInterface {
public:
    unsigned long K9_CALL QueryInterface(const char*, IKnown** ppv) override {
        if (ppv) *ppv = nullptr;
        return 1;
    }
    unsigned long K9_CALL AddRef() override { return 1; }
    unsigned long K9_CALL Release() override { return 1; }
    void K9_CALL OnConnect(IK9Connection*) override {}
    void K9_CALL OnSecured(IK9Connection*) override {}
    void K9_CALL OnRegister(IK9Connection*) override {}
    void K9_CALL OnClose(IK9Connection*) override {}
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
    ~CK9CallbackBase() = default;
};
