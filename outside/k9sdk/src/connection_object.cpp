/*
 * Wraps a CConnectionCore as the reference-counted IK9Connection handed to callers. Make builds
 * the core with a pointer back to the connection and starts it. If either step fails it deletes
 * the object and gives back null, and on success the object comes back with no reference taken.
 * Every interface method forwards to the core, and some calls are logged. Exceptions from Connect,
 * SendBiz, ReceiveBiz and SendBizMsg become error codes, and the reserved arguments are ignored.
 */
#include "connection_object.h"

#include <new>

#include "call_log.h"

namespace k9sdk {

CK9Connection* CK9Connection::Make(const ConnectionSettings& settings) {
    CK9Connection* connection = new (std::nothrow) CK9Connection;
    if (!connection) return nullptr;
    try {
        connection->m_core = std::make_shared<CConnectionCore>(connection, settings);
    } catch (...) {
        delete connection;
        return nullptr;
    }
    // When Start fails the destructor still runs, so Shutdown is called on a core that did not
    // start.
    if (!connection->m_core->Start()) {
        delete connection;
        return nullptr;
    }
    return connection;
}

CK9Connection::~CK9Connection() {
    // m_core is null only when make_shared threw in Make.
    if (m_core) m_core->Shutdown();
    RecordCall("connection released");
}

int K9_CALL CK9Connection::CreateForReceive(CCallbackInterface* callback) {
    RecordCall("create for receive");
    // The two create calls differ only in the flag handed to SetCallback: false here, true in
    // Create.
    m_core->SetCallback(callback, false);
    return 0;
}

int K9_CALL CK9Connection::Create(CCallbackInterface* callback) {
    RecordCall("create");
    m_core->SetCallback(callback, true);
    return 0;
}

int K9_CALL CK9Connection::Connect(unsigned int timeoutMs) {
    try {
        int result = m_core->Connect(timeoutMs);
        int port = 0;
        // The address is read after Connect returns, so the log line shows the server the core
        // holds at that point.
        const char* address = m_core->CurrentServer(&port);
        RecordCall("connect " + std::string(address) + ":" + std::to_string(port) +
                   " result=" + std::to_string(result));
        return result;
    } catch (...) {
        return K9_ERR_CONNECT_FAILED;
    }
}

int K9_CALL CK9Connection::Close() {
    RecordCall("close");
    return m_core->Close();
}

const char* K9_CALL CK9Connection::GetServerAddress(int* port) {
    return m_core->CurrentServer(port);
}

int K9_CALL CK9Connection::GetStatus() { return m_core->Status(); }

const char* K9_CALL CK9Connection::GetErrorText(int errorCode) {
    return m_core->ErrorText(errorCode);
}

int K9_CALL CK9Connection::SendBiz(int function, IK9Packer* packer, int, int, int) {
    try {
        return m_core->Send(function, packer, true);
    } catch (...) {
        return K9_ERR_QUEUE_FULL;
    }
}

int K9_CALL CK9Connection::ReceiveBiz(int sendHandle, void** result, unsigned int timeoutMs, int) {
    try {
        return m_core->Receive(sendHandle, result, timeoutMs);
    } catch (...) {
        return K9_ERR_LINK_LOST;
    }
}

int K9_CALL CK9Connection::SendBizMsg(int function, IK9Packer* packer, int, int, int, int, int,
                                      int) {
    try {
        // Takes the same path as SendBiz but passes false as the core's third argument; the six
        // reserved values are dropped.
        return m_core->Send(function, packer, false);
    } catch (...) {
        return K9_ERR_QUEUE_FULL;
    }
}

}  // namespace k9sdk
