/*
 * Relays the middleware SDK's callbacks to the core. The base class only logs the connection
 * address and prints the other events to the console. The derived class also forwards registration
 * and every extended answer or push to the core, and on close sets the reconnect event if the core
 * returns one. Connect, register and extended-answer handlers swallow every exception.
 */
#include "ManagerCallback.h"

#include <cstdio>

#include "ManagerLog.h"
#include "SoftwareManagerCore.h"

// The SDK calls these on its own thread: nothing may leave them as an exception.

void K9_CALL CSoftCallBack::OnConnect(IK9Connection* connection) {
    try {
        int port = 0;
        // The connection may be null, and the address it returns may be null too; both log as an
        // empty address with port 0.
        const char* address = connection ? connection->GetServerAddress(&port) : "";
        ManagerLog(MLOG_INFO, "K9接入[%s:%d]连接成功", address ? address : "", port);
    } catch (...) {
    }
}

void K9_CALL CSoftCallBack::OnClose(IK9Connection*) { printf("CSoftCallBack::OnClose\n"); }

void K9_CALL CSoftCallBack::OnReceivedBiz(IK9Connection*, int, void*, int) { printf("CSoftCallBack::OnReceivedBiz\n"); }

void K9_CALL CManagerCallback::OnConnect(IK9Connection* connection) {
    try {
        int port = 0;
        const char* address = connection ? connection->GetServerAddress(&port) : "";
        ManagerLog(MLOG_INFO, "K9接入[%s:%d]连接成功 状态:%d", address ? address : "", port,
                   connection ? connection->GetStatus() : 0);
    } catch (...) {
    }
}

void K9_CALL CManagerCallback::OnRegister(IK9Connection*) {
    try {
        m_core->OnRegister();
    } catch (...) {
    }
}

void K9_CALL CManagerCallback::OnClose(IK9Connection*) {
    printf("CCallback::OnClose\n");
    // No catch here: GetReconnectEvent(0) returning null just skips the signal, and SetEvent
    // failing is ignored.
    if (HANDLE event = m_core->GetReconnectEvent(0)) SetEvent(event);
}

void K9_CALL CManagerCallback::OnReceivedBizEx(IK9Connection*, int sendHandle, const K9_BIZ_HEAD* head,
                                                 void* unpackerOrText, int result) {
    try {
        m_core->OnReceivedBizEx(sendHandle, head, unpackerOrText, result);
    } catch (...) {
    }
}
