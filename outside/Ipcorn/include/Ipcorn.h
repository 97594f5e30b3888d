// The IPC module Ipcorn.dll as the shell sees it: a named server that programs on this machine
// connect to, one packet at a time sent to a peer, and every server event delivered to one callback.
// All entry points are callee-cleans and bound by name; handles are module-chosen, never 0.
#pragma once

#include <windows.h>

// Event codes passed to the callback.
enum IPC_EVENT_CODE {
    IPC_EVENT_SERVER_STARTED = 1001,
    IPC_EVENT_CLIENT_CONNECTED = 1003,     // comes before any data of that peer
    IPC_EVENT_CLIENT_DISCONNECTED = 1004,  // after the last data of that peer
    IPC_EVENT_DATA = 1005,                 // one per packet the peer sent
};

// What the callback receives with an event; valid only during the call.
struct IPC_EVENT_INFO {
    int reserved;
    int peer;           // handle of the peer the event concerns (what IPC_SendData takes)
    const BYTE* data;   // the received packet (IPC_EVENT_DATA), else null
    int size;           // its byte count
    void* customData;   // as given to IPC_SetCustomData
};

// Called on the module's one dispatcher thread per server, one event at a time.
typedef int(CALLBACK* IPC_CALLBACK)(int server, int event, IPC_EVENT_INFO* info);

// The fifteen entry points, in the order the shell binds them. Negative results are failures.
typedef int(WINAPI* PFN_IPC_SetIPCCallBack)(int server, IPC_CALLBACK callback);
typedef int(WINAPI* PFN_IPC_SendData)(int peer, const void* data, int count);
typedef int(WINAPI* PFN_IPC_BroadcastData)(INT_PTR server, INT_PTR data, INT_PTR count);
typedef int(WINAPI* PFN_IPC_P2PSendData)(void);
typedef int(WINAPI* PFN_IPC_SyncSendData)(void);
typedef int(WINAPI* PFN_IPC_FreeBuffer)(void);
typedef int(WINAPI* PFN_IPC_SetCustomData)(int server, void* customData);
typedef int(WINAPI* PFN_IPC_S_Initialize)(DWORD processId, int mode);
typedef int(WINAPI* PFN_IPC_S_Uninitialize)(void);
typedef int(WINAPI* PFN_IPC_S_CreateServer)(int* server);
typedef int(WINAPI* PFN_IPC_S_DestroyServer)(int server);
typedef int(WINAPI* PFN_IPC_S_StartServer)(int server);
typedef int(WINAPI* PFN_IPC_S_StopServer)(int server);
typedef int(WINAPI* PFN_IPC_S_GetServerName)(int server, char* buffer, int size);
typedef int(WINAPI* PFN_IPC_SendDataEx)(INT_PTR peer, INT_PTR data, INT_PTR count, INT_PTR flags);

// Client side, for programs that connect to a server by the name IPC_S_GetServerName gave.
// Events of a connection (1005 per packet from the server, 1004 when the server goes) reach the
// callback with the connection's handle as server and peer; IPC_SendData sends to the server.
typedef int(WINAPI* PFN_IPC_C_Connect)(const char* serverName, IPC_CALLBACK callback, void* customData,
                                      int* connection);
typedef int(WINAPI* PFN_IPC_C_Disconnect)(int connection);

// What the module was asked, one line per server call ("IPC_S_StartServer 1"), for tests; and a
// switch that makes one named entry point fail (-9) until it is switched off with null or "".
typedef int(WINAPI* PFN_IPC_T_GetCallLog)(char* buffer, int size);  // text length; copies when it fits
typedef void(WINAPI* PFN_IPC_T_ClearCallLog)(void);
typedef void(WINAPI* PFN_IPC_T_SetFailure)(const char* entryPoint);
