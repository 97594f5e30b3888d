/*
 * Loads k9sdk.dll from a folder and binds its seven exports into a K9SdkFunctions table, or takes
 * a ready table through Bind; m_bound marks either case. Each forwarding call first checks its
 * entry through Has, which logs a fixed message under the call's label when the entry is NULL. In
 * that case the call returns -1 or NULL instead of calling the export.
 */
#include "K9SDKWrapper.h"

#include "LogClient.h"
#include "fw/String.h"

namespace {

// Logged by Has for each call whose export is missing.
const char kMissingFunction[] = "不存在对应的操作函数，请检查动态库是否能正确加载。";

template <class Function>
Function Bound(const CDllHolder& library, const char* name) {
    // Casts the looked-up address through void* to the requested function type; nothing checks
    // that the export really has that signature.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(library.GetProc(name)));
}

}  // namespace

int CK9SDKWrapper::Initialize(const char* appFolder) {
    // After a successful Initialize or a Bind, later calls return 0 without reloading, so an
    // Initialize after Bind keeps the bound table.
    if (m_bound) return 0;
    CString path;
    // The folder is prefixed exactly as given, so it needs a trailing separator; a NULL folder
    // gives the bare file name.
    path.Format("%sk9sdk.dll", appFolder ? appFolder : "");
    int loaded = m_library.Load(path);
    if (loaded != 0) return loaded;

    K9SdkFunctions functions;
    functions.getVersionInfo = Bound<K9GetVersionInfoFunction>(m_library, "GetVersionInfo");
    functions.newConfig = Bound<K9NewConfigFunction>(m_library, "NewConfig");
    functions.newConnection = Bound<K9NewConnectionFunction>(m_library, "NewConnection");
    functions.newPacker = Bound<K9NewPackerFunction>(m_library, "NewPacker");
    functions.newUnPacker = Bound<K9NewUnPackerFunction>(m_library, "NewUnPacker");
    functions.encode = Bound<K9EncodeFunction>(m_library, "Encode");
    functions.encodeEx = Bound<K9EncodeExFunction>(m_library, "EncodeEx");
    // All or nothing: one missing export unloads the library and leaves m_functions unchanged, so
    // every later call keeps reporting absence.
    if (!functions.getVersionInfo || !functions.newConfig || !functions.newConnection ||
        !functions.newPacker || !functions.newUnPacker || !functions.encode || !functions.encodeEx) {
        m_library.Unload();
        LogLine(LOG_ERROR, __LINE__, "CK9SDKWrapper::Initialize", "无法正常加载 [%s] 动态库。", path.GetString());
        return -20;
    }
    // The table is copied only after every export has been found.
    m_functions = functions;
    m_bound = TRUE;
    return 0;
}

void CK9SDKWrapper::Bind(const K9SdkFunctions& functions) {
    // Any library loaded earlier is unloaded, so the bound table never mixes with its exports.
    m_library.Unload();
    m_functions = functions;
    m_bound = TRUE;
}

void CK9SDKWrapper::Uninitialize() {
    // The table is cleared before the unload, so no entry is left pointing into the unloaded
    // library.
    m_functions = K9SdkFunctions();
    m_bound = FALSE;
    m_library.Unload();
}

BOOL CK9SDKWrapper::Has(const void* function, const char* label) const {
    if (function) return TRUE;
    LogLine(LOG_ERROR, __LINE__, label, kMissingFunction);
    return FALSE;
}

int CK9SDKWrapper::GetVersionInfo() {
    if (!Has(reinterpret_cast<const void*>(m_functions.getVersionInfo), "CK9SDKWrapper::GetVersionInfo")) return -1;
    return m_functions.getVersionInfo();
}

IK9Config* CK9SDKWrapper::NewConfig() {
    if (!Has(reinterpret_cast<const void*>(m_functions.newConfig), "CK9SDKWrapper::NewConfig")) return nullptr;
    return m_functions.newConfig();
}

IK9Connection* CK9SDKWrapper::NewConnection(IK9Config* config) {
    if (!Has(reinterpret_cast<const void*>(m_functions.newConnection), "CK9SDKWrapper::NewConnection")) return nullptr;
    return m_functions.newConnection(config);
}

IK9Packer* CK9SDKWrapper::NewPacker(int version) {
    if (!Has(reinterpret_cast<const void*>(m_functions.newPacker), "CK9SDKWrapper::NewPacker")) return nullptr;
    return m_functions.newPacker(version);
}

IK9UnPacker* CK9SDKWrapper::NewUnPacker(const void* buffer, int length) {
    if (!Has(reinterpret_cast<const void*>(m_functions.newUnPacker), "CK9SDKWrapper::NewUnPacker")) return nullptr;
    return m_functions.newUnPacker(buffer, length);
}

const char* CK9SDKWrapper::Encode(const char* text) {
    if (!Has(reinterpret_cast<const void*>(m_functions.encode), "CK9SDKWrapper::Encode")) return nullptr;
    return m_functions.encode(text);
}

int CK9SDKWrapper::EncodeEx(const char* text, char* dest, int destSize) {
    if (!Has(reinterpret_cast<const void*>(m_functions.encodeEx), "CK9SDKWrapper::EncodeEx")) return -1;
    return m_functions.encodeEx(text, dest, destSize);
}
