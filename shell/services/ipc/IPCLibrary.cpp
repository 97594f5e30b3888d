/*
 * Loads the IPC module at run time, binds each of its exported entry points by name into a member
 * function pointer, and forwards every call through that pointer, returning -1 whenever it is
 * unbound. Load always starts from an unloaded state, and any export that fails to bind makes it
 * unload again, so the object holds either a complete binding or none. Initialize and Uninitialize
 * keep a flag so the module's init and uninit calls are made at most once each in turn. Unload
 * calls Uninitialize before FreeLibrary, and the destructor runs both, so a module is never freed
 * while still initialised through this object.
 */
#include "IPCLibrary.h"

#include "shell/common/AppFolders.h"

namespace {

template <class Proc>
bool Bind(HMODULE module, const char* name, Proc& proc) {
    // GetProcAddress yields a generic FARPROC; casting through void* gives the exact pointer type,
    // and a missing export leaves proc null and returns false.
    proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return proc != nullptr;
}

}  // namespace

CIPCLibrary::~CIPCLibrary() {
    Uninitialize();
    Unload();
}

CString CIPCLibrary::GetDefaultPath() {
    CString path;
    // No separator is inserted, so the folder is expected to end in one: a folder "C:\App\" gives
    // "C:\App\Ipcorn.dll".
    path.Format("%sIpcorn.dll", GetAppFolder().GetString());
    return path;
}

int CIPCLibrary::Load(const char* path) {
    // Dropping any earlier module first keeps a second Load from leaking the old handle or leaving
    // its initialised state behind.
    Unload();
    if (!path || !*path) return -1;
    // With an absolute path, this flag makes Windows look for the module's own dependencies in the
    // module's folder rather than the caller's.
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return -1;
    // The handle is stored before binding so that Unload on a failed binding can free it.
    m_module = module;
    // In the order the module's contract lists them; the first missing one ends the binding.
    bool bound = Bind(module, "IPC_SetIPCCallBack", m_setIPCCallBack) && Bind(module, "IPC_SendData", m_sendData) &&
                 Bind(module, "IPC_BroadcastData", m_broadcastData) &&
                 Bind(module, "IPC_P2PSendData", m_p2pSendData) && Bind(module, "IPC_SyncSendData", m_syncSendData) &&
                 Bind(module, "IPC_FreeBuffer", m_freeBuffer) && Bind(module, "IPC_SetCustomData", m_setCustomData) &&
                 Bind(module, "IPC_S_Initialize", m_initialize) &&
                 Bind(module, "IPC_S_Uninitialize", m_uninitialize) &&
                 Bind(module, "IPC_S_CreateServer", m_createServer) &&
                 Bind(module, "IPC_S_DestroyServer", m_destroyServer) &&
                 Bind(module, "IPC_S_StartServer", m_startServer) && Bind(module, "IPC_S_StopServer", m_stopServer) &&
                 Bind(module, "IPC_S_GetServerName", m_getServerName) && Bind(module, "IPC_SendDataEx", m_sendDataEx);
    if (!bound) {
        // This also nulls the pointers bound before the missing one; the module was never
        // initialised here, so Uninitialize just returns 1.
        Unload();
        return -2;
    }
    return 0;
}

int CIPCLibrary::Unload() {
    if (!m_module) return 0;
    // Freeing a module whose servers still run would pull its code from under their threads.
    Uninitialize();
    FreeLibrary(m_module);
    m_module = nullptr;
    m_initialized = false;
    // From here on every forwarding method returns -1 until Load succeeds again.
    ForgetEntryPoints();
    return 0;
}

void CIPCLibrary::ForgetEntryPoints() {
    m_setIPCCallBack = nullptr;
    m_sendData = nullptr;
    m_broadcastData = nullptr;
    m_p2pSendData = nullptr;
    m_syncSendData = nullptr;
    m_freeBuffer = nullptr;
    m_setCustomData = nullptr;
    m_initialize = nullptr;
    m_uninitialize = nullptr;
    m_createServer = nullptr;
    m_destroyServer = nullptr;
    m_startServer = nullptr;
    m_stopServer = nullptr;
    m_getServerName = nullptr;
    m_sendDataEx = nullptr;
}

int CIPCLibrary::Initialize(DWORD processId, int mode) {
    // A second call returns 1 without reaching the module, so it is never initialised twice.
    if (m_initialized) return 1;
    if (!m_initialize) return -1;
    int result = m_initialize(processId, mode);
    // On a nonzero result the flag stays false, so a later call tries again.
    if (result == 0) m_initialized = true;
    return result;
}

int CIPCLibrary::Uninitialize() {
    if (!m_initialized) return 1;
    if (!m_uninitialize) return -1;
    int result = m_uninitialize();
    // The flag is cleared whatever the module returns, so Unload and the destructor do not call it
    // a second time.
    m_initialized = false;
    return result;
}

int CIPCLibrary::CreateServer(int* server) { return m_createServer ? m_createServer(server) : -1; }

int CIPCLibrary::DestroyServer(int server) { return m_destroyServer ? m_destroyServer(server) : -1; }

int CIPCLibrary::StartServer(int server) { return m_startServer ? m_startServer(server) : -1; }

int CIPCLibrary::StopServer(int server) { return m_stopServer ? m_stopServer(server) : -1; }

int CIPCLibrary::GetServerName(int server, char* buffer, int size) {
    return m_getServerName ? m_getServerName(server, buffer, size) : -1;
}

int CIPCLibrary::SetIPCCallBack(int server, IPC_CALLBACK callback) {
    return m_setIPCCallBack ? m_setIPCCallBack(server, callback) : -1;
}

int CIPCLibrary::SetCustomData(int server, void* customData) {
    return m_setCustomData ? m_setCustomData(server, customData) : -1;
}

int CIPCLibrary::SendData(int peer, const void* data, int count) {
    return m_sendData ? m_sendData(peer, data, count) : -1;
}

// The pointer-sized arguments go through unchanged, so the caller decides what each one holds.
int CIPCLibrary::BroadcastData(INT_PTR server, INT_PTR data, INT_PTR count) {
    return m_broadcastData ? m_broadcastData(server, data, count) : -1;
}

int CIPCLibrary::SendDataEx(INT_PTR peer, INT_PTR data, INT_PTR count, INT_PTR flags) {
    return m_sendDataEx ? m_sendDataEx(peer, data, count, flags) : -1;
}
