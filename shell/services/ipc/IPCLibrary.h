// The outside IPC module Ipcorn.dll, loaded at run time with its fifteen entry points bound by
// name; one thin call per entry point, -1 when the module is not loaded.
#pragma once

#include <windows.h>

#include "Ipcorn.h"
#include "fw/String.h"

class CIPCLibrary {
public:
    CIPCLibrary() = default;
    ~CIPCLibrary();  // uninitialises, then unloads
    CIPCLibrary(const CIPCLibrary&) = delete;
    CIPCLibrary& operator=(const CIPCLibrary&) = delete;

    // "Ipcorn.dll" in the program folder: the module the shell runs on.
    static CString GetDefaultPath();

    // Unloads what was loaded, then loads the library at path: 0; -1 when it does not load; -2
    // (and nothing kept) when one of the fifteen entry points is missing.
    int Load(const char* path);
    // Frees the library (uninitialising it first when needed) and empties every entry; 0.
    int Unload();
    bool IsLoaded() const { return m_module != nullptr; }
    bool IsInitialized() const { return m_initialized; }

    // IPC_S_Initialize, only when not yet initialised (else 1); 0 from the module sets the flag.
    int Initialize(DWORD processId, int mode);
    // IPC_S_Uninitialize, only when initialised (else 1); clears the flag.
    int Uninitialize();

    // Each passes its arguments through and returns the entry point's result.
    int CreateServer(int* server);
    int DestroyServer(int server);
    int StartServer(int server);
    int StopServer(int server);
    int GetServerName(int server, char* buffer, int size);
    int SetIPCCallBack(int server, IPC_CALLBACK callback);
    int SetCustomData(int server, void* customData);
    int SendData(int peer, const void* data, int count);
    int BroadcastData(INT_PTR server, INT_PTR data, INT_PTR count);
    int SendDataEx(INT_PTR peer, INT_PTR data, INT_PTR count, INT_PTR flags);

private:
    void ForgetEntryPoints();

    bool m_initialized = false;
    HMODULE m_module = nullptr;
    PFN_IPC_SetIPCCallBack m_setIPCCallBack = nullptr;
    PFN_IPC_SendData m_sendData = nullptr;
    PFN_IPC_BroadcastData m_broadcastData = nullptr;
    PFN_IPC_P2PSendData m_p2pSendData = nullptr;
    PFN_IPC_SyncSendData m_syncSendData = nullptr;
    PFN_IPC_FreeBuffer m_freeBuffer = nullptr;
    PFN_IPC_SetCustomData m_setCustomData = nullptr;
    PFN_IPC_S_Initialize m_initialize = nullptr;
    PFN_IPC_S_Uninitialize m_uninitialize = nullptr;
    PFN_IPC_S_CreateServer m_createServer = nullptr;
    PFN_IPC_S_DestroyServer m_destroyServer = nullptr;
    PFN_IPC_S_StartServer m_startServer = nullptr;
    PFN_IPC_S_StopServer m_stopServer = nullptr;
    PFN_IPC_S_GetServerName m_getServerName = nullptr;
    PFN_IPC_SendDataEx m_sendDataEx = nullptr;
};
