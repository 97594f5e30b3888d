// CK9SDKWrapper: the middleware client library k9sdk.dll, loaded from the program folder at run
// time and its seven exports bound by name. Each call passes through; without the library it
// logs and yields nothing.
#pragma once

#include <windows.h>

#include "DllHolder.h"
#include "k9sdk.h"

// The library's exports; an entry left NULL counts as missing.
struct K9SdkFunctions {
    K9GetVersionInfoFunction getVersionInfo = nullptr;
    K9NewConfigFunction newConfig = nullptr;
    K9NewConnectionFunction newConnection = nullptr;
    K9NewPackerFunction newPacker = nullptr;
    K9NewUnPackerFunction newUnPacker = nullptr;
    K9EncodeFunction encode = nullptr;
    K9EncodeExFunction encodeEx = nullptr;
};

class CK9SDKWrapper {
public:
    CK9SDKWrapper() = default;
    CK9SDKWrapper(const CK9SDKWrapper&) = delete;
    CK9SDKWrapper& operator=(const CK9SDKWrapper&) = delete;

    // Loads "<appFolder>k9sdk.dll" and binds its exports: 0 (also when already loaded); the
    // holder's result (-1) when it does not load; -20 when an export is missing.
    int Initialize(const char* appFolder);
    // Takes the exports from the caller instead of a library (the library stays unloaded).
    void Bind(const K9SdkFunctions& functions);
    // Forgets the exports and unloads the library.
    void Uninitialize();

    // -1 without the export.
    int GetVersionInfo();
    IK9Config* NewConfig();
    IK9Connection* NewConnection(IK9Config* config);
    IK9Packer* NewPacker(int version);
    IK9UnPacker* NewUnPacker(const void* buffer, int length);
    const char* Encode(const char* text);
    // -1 without the export.
    int EncodeEx(const char* text, char* dest, int destSize);

private:
    // Logs the missing export; FALSE when it is missing.
    BOOL Has(const void* function, const char* label) const;

    CDllHolder m_library;
    K9SdkFunctions m_functions;
    BOOL m_bound = FALSE;
};
