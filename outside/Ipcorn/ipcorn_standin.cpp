// Ipcorn stand-in: named servers over message-mode pipes on this machine. Each server delivers
// its events on one dispatcher thread; sends copy their bytes and may come from any thread,
// including from inside the callback. Server calls are recorded for tests (CallLog.h).
#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "CallLog.h"
#include "Ipcorn.h"
#include "LinkTable.h"
#include "PipeClient.h"
#include "PipeServer.h"

using namespace ipcorn;

namespace {

// Returned when the test switch names the entry point, before any argument is checked.
// IPC_S_Uninitialize, IPC_C_Disconnect, the IPC_T_ calls and the three entry points that always
// return -1 never consult it.
const int kInjectedFailure = -9;

// Never destroyed: servers may still run when the process ends.
struct Module {
    // Guards initialized, processId and both maps. It is held only while a flag or map is read or
    // changed, never while a server stops or a client connects or disconnects.
    std::mutex lock;
    bool initialized = false;
    DWORD processId = 0;
    // Keyed by the handle IPC_S_CreateServer returned. Holding shared pointers lets a caller that
    // already found a server keep using it after IPC_S_DestroyServer erased it.
    std::map<int, std::shared_ptr<PipeServer>> servers;
    std::map<int, std::shared_ptr<PipeClient>> clients;
};

Module& TheModule() {
    static Module* module = new Module;
    return *module;
}

// Copies the shared pointer while the lock is held, so the caller can use the server after the
// lock is released; null for an unknown handle.
std::shared_ptr<PipeServer> FindServer(int server) {
    std::lock_guard<std::mutex> hold(TheModule().lock);
    auto found = TheModule().servers.find(server);
    return found == TheModule().servers.end() ? nullptr : found->second;
}

// Joins the entry point name and its arguments with one space, for example
// Record("IPC_S_StartServer", "1") gives "IPC_S_StartServer 1"; without arguments only the name is
// recorded.
void Record(const char* entryPoint, const std::string& arguments = std::string()) {
    RecordCall(arguments.empty() ? std::string(entryPoint) : std::string(entryPoint) + " " + arguments);
}

// Takes long long so INT_PTR and DWORD arguments print whole: Numbers(7, 128) gives "7 128".
std::string Numbers(long long a) { return std::to_string(a); }
std::string Numbers(long long a, long long b) { return std::to_string(a) + " " + std::to_string(b); }

// Shared by IPC_SendData and IPC_SendDataEx: -1 for null data or a count of zero or less, -2 when
// the peer has no link in the link table, otherwise the result of PipeLink::Send.
int Send(int peer, const void* data, int count) {
    if (!data || count <= 0) return -1;
    std::shared_ptr<PipeLink> link = FindLink(peer);
    return link ? link->Send(data, count) : -2;
}

}  // namespace

extern "C" {

// Gives -1 both for an unknown server and for a null callback.
int WINAPI IPC_SetIPCCallBack(int server, IPC_CALLBACK callback) {
    Record("IPC_SetIPCCallBack", Numbers(server));
    if (ShouldFail("IPC_SetIPCCallBack")) return kInjectedFailure;
    std::shared_ptr<PipeServer> found = FindServer(server);
    if (!found || !callback) return -1;
    found->Events().SetCallback(callback);
    return 0;
}

int WINAPI IPC_SendData(int peer, const void* data, int count) {
    Record("IPC_SendData", Numbers(peer, count));
    if (ShouldFail("IPC_SendData")) return kInjectedFailure;
    return Send(peer, data, count);
}

// The arguments are pointer-sized, so count is checked against INT_MAX before it is narrowed; on a
// 64-bit build a count of 4294967296 gets -1 instead of becoming 0. The result is the number of
// peers Broadcast reached.
int WINAPI IPC_BroadcastData(INT_PTR server, INT_PTR data, INT_PTR count) {
    Record("IPC_BroadcastData", Numbers(server, count));
    if (ShouldFail("IPC_BroadcastData")) return kInjectedFailure;
    std::shared_ptr<PipeServer> found = FindServer(static_cast<int>(server));
    if (!found || !data || count <= 0 || count > INT_MAX) return -1;
    return found->Broadcast(reinterpret_cast<const void*>(data), static_cast<int>(count));
}

// Entry points the shell binds but never calls.
int WINAPI IPC_P2PSendData(void) { return -1; }
int WINAPI IPC_SyncSendData(void) { return -1; }
int WINAPI IPC_FreeBuffer(void) { return -1; }

// A null customData is accepted and passed to the dispatcher like any other value.
int WINAPI IPC_SetCustomData(int server, void* customData) {
    Record("IPC_SetCustomData", Numbers(server));
    if (ShouldFail("IPC_SetCustomData")) return kInjectedFailure;
    std::shared_ptr<PipeServer> found = FindServer(server);
    if (!found) return -1;
    found->Events().SetCustomData(customData);
    return 0;
}

// mode is only recorded. processId goes into the names of servers created later, and a repeated
// call just overwrites it.
int WINAPI IPC_S_Initialize(DWORD processId, int mode) {
    Record("IPC_S_Initialize", Numbers(processId, mode));
    if (ShouldFail("IPC_S_Initialize")) return kInjectedFailure;
    std::lock_guard<std::mutex> hold(TheModule().lock);
    TheModule().initialized = true;
    TheModule().processId = processId;
    return 0;
}

// Clearing initialized makes IPC_S_CreateServer fail until the next IPC_S_Initialize. Swapping the
// maps out under the lock empties the module before anything is stopped.
int WINAPI IPC_S_Uninitialize(void) {
    Record("IPC_S_Uninitialize");
    std::map<int, std::shared_ptr<PipeServer>> servers;
    std::map<int, std::shared_ptr<PipeClient>> clients;
    {
        std::lock_guard<std::mutex> hold(TheModule().lock);
        TheModule().initialized = false;
        servers.swap(TheModule().servers);
        clients.swap(TheModule().clients);
    }
    // Stopped outside the lock: a callback that is still running may call in.
    for (auto& server : servers) server.second->Stop();
    // Clients are disconnected only after every server has stopped.
    for (auto& client : clients) client.second->Disconnect();
    return 0;
}

// The server is registered but not started, so IPC_S_StartServer must follow before peers can
// connect.
int WINAPI IPC_S_CreateServer(int* server) {
    Record("IPC_S_CreateServer");
    if (ShouldFail("IPC_S_CreateServer")) return kInjectedFailure;
    if (!server) return -1;
    std::lock_guard<std::mutex> hold(TheModule().lock);
    // Creation needs a prior IPC_S_Initialize, because the name depends on the process id it
    // stored.
    if (!TheModule().initialized) return -1;
    int handle = NewHandle();
    // Process id 4120 with handle 3 gives "IpcornServer_4120_3", the name IPC_S_GetServerName
    // returns and clients pass to IPC_C_Connect.
    std::string name = "IpcornServer_" + std::to_string(TheModule().processId) + "_" + std::to_string(handle);
    TheModule().servers[handle] = std::make_shared<PipeServer>(handle, name);
    *server = handle;
    return 0;
}

// Removing the server from the map first means no later lookup finds it. Stop then runs without
// the module lock, because a callback that is still running may call entry points that take that
// lock.
int WINAPI IPC_S_DestroyServer(int server) {
    Record("IPC_S_DestroyServer", Numbers(server));
    if (ShouldFail("IPC_S_DestroyServer")) return kInjectedFailure;
    std::shared_ptr<PipeServer> found;
    {
        std::lock_guard<std::mutex> hold(TheModule().lock);
        auto it = TheModule().servers.find(server);
        if (it == TheModule().servers.end()) return -1;
        found = it->second;
        TheModule().servers.erase(it);
    }
    found->Stop();
    return 0;
}

// Passes on the result of Start: 0 also when the server was already accepting, and -2 when the
// pipe cannot be made. An unknown handle gives -1.
int WINAPI IPC_S_StartServer(int server) {
    Record("IPC_S_StartServer", Numbers(server));
    if (ShouldFail("IPC_S_StartServer")) return kInjectedFailure;
    std::shared_ptr<PipeServer> found = FindServer(server);
    return found ? found->Start() : -1;
}

// The server stays registered after stopping; only IPC_S_DestroyServer or IPC_S_Uninitialize
// removes it.
int WINAPI IPC_S_StopServer(int server) {
    Record("IPC_S_StopServer", Numbers(server));
    if (ShouldFail("IPC_S_StopServer")) return kInjectedFailure;
    std::shared_ptr<PipeServer> found = FindServer(server);
    if (!found) return -1;
    found->Stop();
    return 0;
}

int WINAPI IPC_S_GetServerName(int server, char* buffer, int size) {
    Record("IPC_S_GetServerName", Numbers(server, size));
    if (ShouldFail("IPC_S_GetServerName")) return kInjectedFailure;
    std::shared_ptr<PipeServer> found = FindServer(server);
    if (!found || !buffer || size <= 0) return -1;
    const std::string& name = found->Name();
    // size must also cover the terminating null. The 19-character "IpcornServer_4120_3" needs a
    // size of at least 20; a smaller buffer gets -1 and nothing is written.
    if (name.size() + 1 > static_cast<size_t>(size)) return -1;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return 0;
}

// Only count is checked before narrowing; Send rejects null data and counts of zero or less.
int WINAPI IPC_SendDataEx(INT_PTR peer, INT_PTR data, INT_PTR count, INT_PTR flags) {
    Record("IPC_SendDataEx", Numbers(peer, count));
    if (ShouldFail("IPC_SendDataEx")) return kInjectedFailure;
    (void)flags;
    if (count > INT_MAX) return -1;
    return Send(static_cast<int>(peer), reinterpret_cast<const void*>(data), static_cast<int>(count));
}

int WINAPI IPC_C_Connect(const char* serverName, IPC_CALLBACK callback, void* customData, int* connection) {
    Record("IPC_C_Connect", serverName ? serverName : "");
    if (ShouldFail("IPC_C_Connect")) return kInjectedFailure;
    // Rejects null or empty names, names over 200 characters, a null callback and a null output
    // pointer. It does not require IPC_S_Initialize.
    if (!serverName || !*serverName || strlen(serverName) > 200 || !callback || !connection) return -1;
    int handle = NewHandle();
    auto client = std::make_shared<PipeClient>(handle);
    // Connect runs without the module lock held. On failure its result is returned as it is, and
    // the client is dropped without being registered.
    int result = client->Connect(serverName, callback, customData);
    if (result != 0) return result;
    {
        std::lock_guard<std::mutex> hold(TheModule().lock);
        TheModule().clients[handle] = client;
    }
    *connection = handle;
    return 0;
}

// Erases the client before disconnecting it, in the same order as IPC_S_DestroyServer.
int WINAPI IPC_C_Disconnect(int connection) {
    Record("IPC_C_Disconnect", Numbers(connection));
    std::shared_ptr<PipeClient> client;
    {
        std::lock_guard<std::mutex> hold(TheModule().lock);
        auto it = TheModule().clients.find(connection);
        if (it == TheModule().clients.end()) return -1;
        client = it->second;
        TheModule().clients.erase(it);
    }
    client->Disconnect();
    return 0;
}

int WINAPI IPC_T_GetCallLog(char* buffer, int size) {
    std::string text = CallLogText();
    // The text is copied, with its terminator, only when size exceeds its length. A caller can
    // pass null to learn the length n, then pass a buffer of n + 1.
    if (buffer && size > 0 && text.size() < static_cast<size_t>(size)) memcpy(buffer, text.c_str(), text.size() + 1);
    // Returns the length whether or not anything was copied.
    return static_cast<int>(text.size());
}

void WINAPI IPC_T_ClearCallLog(void) { ClearCallLog(); }

void WINAPI IPC_T_SetFailure(const char* entryPoint) { SetFailure(entryPoint); }

}  // extern "C"

// The exports keep the shapes the shell binds.
static_assert(std::is_same<decltype(&IPC_SetIPCCallBack), PFN_IPC_SetIPCCallBack>::value, "");
static_assert(std::is_same<decltype(&IPC_SendData), PFN_IPC_SendData>::value, "");
static_assert(std::is_same<decltype(&IPC_BroadcastData), PFN_IPC_BroadcastData>::value, "");
static_assert(std::is_same<decltype(&IPC_P2PSendData), PFN_IPC_P2PSendData>::value, "");
static_assert(std::is_same<decltype(&IPC_SyncSendData), PFN_IPC_SyncSendData>::value, "");
static_assert(std::is_same<decltype(&IPC_FreeBuffer), PFN_IPC_FreeBuffer>::value, "");
static_assert(std::is_same<decltype(&IPC_SetCustomData), PFN_IPC_SetCustomData>::value, "");
static_assert(std::is_same<decltype(&IPC_S_Initialize), PFN_IPC_S_Initialize>::value, "");
static_assert(std::is_same<decltype(&IPC_S_Uninitialize), PFN_IPC_S_Uninitialize>::value, "");
static_assert(std::is_same<decltype(&IPC_S_CreateServer), PFN_IPC_S_CreateServer>::value, "");
static_assert(std::is_same<decltype(&IPC_S_DestroyServer), PFN_IPC_S_DestroyServer>::value, "");
static_assert(std::is_same<decltype(&IPC_S_StartServer), PFN_IPC_S_StartServer>::value, "");
static_assert(std::is_same<decltype(&IPC_S_StopServer), PFN_IPC_S_StopServer>::value, "");
static_assert(std::is_same<decltype(&IPC_S_GetServerName), PFN_IPC_S_GetServerName>::value, "");
static_assert(std::is_same<decltype(&IPC_SendDataEx), PFN_IPC_SendDataEx>::value, "");
static_assert(std::is_same<decltype(&IPC_C_Connect), PFN_IPC_C_Connect>::value, "");
static_assert(std::is_same<decltype(&IPC_C_Disconnect), PFN_IPC_C_Disconnect>::value, "");
static_assert(std::is_same<decltype(&IPC_T_GetCallLog), PFN_IPC_T_GetCallLog>::value, "");
static_assert(std::is_same<decltype(&IPC_T_ClearCallLog), PFN_IPC_T_ClearCallLog>::value, "");
static_assert(std::is_same<decltype(&IPC_T_SetFailure), PFN_IPC_T_SetFailure>::value, "");
