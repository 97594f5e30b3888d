// An IPC module that lacks IPC_SendDataEx, the last entry point the shell binds.
#include <windows.h>

extern "C" {
// Each entry point ignores its arguments and reports success with 0.
int WINAPI IPC_SetIPCCallBack(int, void*) { return 0; }
int WINAPI IPC_SendData(int, const void*, int) { return 0; }
int WINAPI IPC_BroadcastData(INT_PTR, INT_PTR, INT_PTR) { return 0; }
int WINAPI IPC_P2PSendData(void) { return 0; }
int WINAPI IPC_SyncSendData(void) { return 0; }
int WINAPI IPC_FreeBuffer(void) { return 0; }
int WINAPI IPC_SetCustomData(int, void*) { return 0; }
int WINAPI IPC_S_Initialize(DWORD, int) { return 0; }
int WINAPI IPC_S_Uninitialize(void) { return 0; }
// Hands out server handle 1 and returns 0, or returns -1 when given no place to write it.
int WINAPI IPC_S_CreateServer(int* server) { return server ? (*server = 1, 0) : -1; }
int WINAPI IPC_S_DestroyServer(int) { return 0; }
int WINAPI IPC_S_StartServer(int) { return 0; }
int WINAPI IPC_S_StopServer(int) { return 0; }
// The name buffer is left untouched.
int WINAPI IPC_S_GetServerName(int, char*, int) { return 0; }
}
