#include "MIVCallback.h"

#include "BusinessProcessCenter.h"
#include "CallbackGate.h"
#include "HostBinding.h"
#include "LogClient.h"
#include "shell/IToolInterfaces.h"

namespace {

const int kHallLogin = 710200;

}  // namespace

unsigned long K9_CALL CCallBack::QueryInterface(const char*, IKnown** ppv) {
    if (ppv) *ppv = nullptr;
    return 0;
}

void K9_CALL CCallBack::OnClose(IK9Connection*) { SetEvent(m_centre.GetConnectionEvent(0)); }

void K9_CALL CMIVCallback::OnConnect(IK9Connection* connection) {
    int port = 0;
    const char* address = connection ? connection->GetServerAddress(&port) : "";
    LogLine(LOG_INFO, __LINE__, "CMIVCallback::OnConnect", "K9接入[%s:%d]连接成功", address ? address : "", port);
}

void K9_CALL CMIVCallback::OnRegister(IK9Connection* connection) {
    // The shell's objects are reached only while shut-down has not closed the gate.
    CCallbackScope scope;
    if (!scope.Entered()) return;
    int port = 0;
    const char* address = connection ? connection->GetServerAddress(&port) : "";
    LogLine(LOG_INFO, __LINE__, "CMIVCallback::OnRegister", "K9接入[%s:%d]注册成功", address ? address : "", port);
    if (IOtherInterface* other = static_cast<IOtherInterface*>(HostGetObject("IOTHERINTERFACE", "")))
        other->SetVersionCheckState(2);
    m_centre.SendPacket_AutoPushRegister("vistor", "1", 4);
    m_centre.SendPacket_MinVersionQuery(0);
}

void CMIVCallback::OnConnectionClosed(IK9Connection* connection) {
    CCallBack::OnClose(connection);
    // Answers of the lost link never come: the logins that wait for one are answered now.
    CCallbackScope scope;
    if (scope.Entered()) m_centre.OnLinkLost();
}

void K9_CALL CMIVCallback::OnReceivedBizEx(IK9Connection*, int sendHandle, const K9_BIZ_HEAD* bizHead,
                                           void* lpUnPackerOrStr, int result) {
    CCallbackScope scope;
    if (!scope.Entered()) return;
    if (bizHead && bizHead->nFunction == kHallLogin && bizHead->nPacketType == K9_PACKET_ANSWER)
        m_centre.LoginAnswered(sendHandle);
    if (result == K9_RESULT_OK) {
        m_centre.DispatchPacketEx(static_cast<IK9UnPacker*>(lpUnPackerOrStr), bizHead);
    } else if (result == K9_RESULT_ERROR_TEXT) {
        const char* text = lpUnPackerOrStr ? static_cast<const char*>(lpUnPackerOrStr) : "";
        m_centre.DispatchErrorPacket(bizHead ? bizHead->nFunction : 0, text);
        LogLine(LOG_ERROR, __LINE__, "CMIVCallback::OnReceivedBizEx", "K9数据接收失败，lpUnPackerOrStr=%s", text);
    } else {
        // A refusal (result 1, with an unpacker) or a result this program does not know: a login
        // must still end for the quote client.
        IK9UnPacker* unpacker = result == K9_RESULT_BIZ_FAILURE ? static_cast<IK9UnPacker*>(lpUnPackerOrStr) : nullptr;
        m_centre.DispatchRefusedPacket(bizHead ? bizHead->nFunction : 0, unpacker);
    }
}
