// The stand-in Ipcorn.dll of the build folder as the tests reach it besides the shell's binding:
// client connections, sending as a client, and its record of calls.
#pragma once

#include <windows.h>

#include <string>

#include "Ipcorn.h"

namespace ipctest {

std::string StandInPath();

class StandInModule {
public:
    StandInModule();
    ~StandInModule();
    StandInModule(const StandInModule&) = delete;
    StandInModule& operator=(const StandInModule&) = delete;

    bool Ready() const { return m_connect && m_disconnect && m_send && m_callLog && m_clearLog && m_setFailure; }
    int Connect(const std::string& server, IPC_CALLBACK callback, void* customData, int* connection) const {
        return m_connect(server.c_str(), callback, customData, connection);
    }
    int Disconnect(int connection) const { return m_disconnect(connection); }
    int Send(int connection, const std::string& bytes) const {
        return m_send(connection, bytes.data(), static_cast<int>(bytes.size()));
    }
    std::string CallLog() const;
    void ClearCallLog() const { m_clearLog(); }
    void SetFailure(const char* entryPoint) const { m_setFailure(entryPoint); }

private:
    HMODULE m_module;
    PFN_IPC_C_Connect m_connect = nullptr;
    PFN_IPC_C_Disconnect m_disconnect = nullptr;
    PFN_IPC_SendData m_send = nullptr;
    PFN_IPC_T_GetCallLog m_callLog = nullptr;
    PFN_IPC_T_ClearCallLog m_clearLog = nullptr;
    PFN_IPC_T_SetFailure m_setFailure = nullptr;
};

}  // namespace ipctest
