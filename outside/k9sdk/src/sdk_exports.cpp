// Exports of k9sdk.dll. Nothing thrown inside the library leaves it.
#include <stdio.h>

#include <new>
#include <string>

#include "call_log.h"
#include "config_object.h"
#include "connection_object.h"
#include "packer_object.h"
#include "server_list.h"
#include "unpacker_object.h"

namespace {

const int kLibraryVersion = 10000;  // 1.00.00

// The settings a connection keeps from its configuration.
k9sdk::ConnectionSettings SettingsOf(IK9Config* config) {
    // Reads the k9sdk section. A null text from the configuration counts as empty, and a
    // send_queue_size of 0 or less is stored as 0.
    k9sdk::ConnectionSettings settings;
    const char* servers = config->GetString("k9sdk", "servers", "");
    settings.servers = k9sdk::ParseServerList(servers ? servers : "");
    const char* loginName = config->GetString("k9sdk", "login_name", "");
    settings.loginName = loginName ? loginName : "";
    int queue = config->GetInt("k9sdk", "send_queue_size", 0);
    settings.sendQueueLimit = queue > 0 ? static_cast<size_t>(queue) : 0;
    return settings;
}

// Each byte becomes two uppercase hex digits, high nibble first: "Hi" gives "4869".
std::string HexOf(const char* text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at) {
        hex.push_back(digits[*at >> 4]);
        hex.push_back(digits[*at & 15]);
    }
    return hex;
}

}  // namespace

K9SDK_API int K9_EXPORT_CALL GetVersionInfo() { return kLibraryVersion; }

K9SDK_API IK9Config* K9_EXPORT_CALL NewConfig() {
    k9sdk::RecordCall("NewConfig");
    return new (std::nothrow) k9sdk::CK9Config;
}

// A null config gives null, and so does any exception while reading settings, logging or making
// the connection.
K9SDK_API IK9Connection* K9_EXPORT_CALL NewConnection(IK9Config* config) {
    if (!config) return nullptr;
    try {
        k9sdk::ConnectionSettings settings = SettingsOf(config);
        // The servers text is read again so the log shows it as configured rather than as parsed.
        const char* servers = config->GetString("k9sdk", "servers", "");
        k9sdk::RecordCall("NewConnection servers=[" + std::string(servers ? servers : "") + "]");
        return k9sdk::CK9Connection::Make(settings);
    } catch (...) {
        return nullptr;
    }
}

K9SDK_API IK9Packer* K9_EXPORT_CALL NewPacker(int version) {
    return new (std::nothrow) k9sdk::CK9Packer(version);
}

// The unpacker comes back with no reference; the caller's AddRef takes the first.
K9SDK_API IK9UnPacker* K9_EXPORT_CALL NewUnPacker(const void* buffer, int length) {
    return k9sdk::CK9UnPacker::Open(buffer, length);
}

K9SDK_API const char* K9_EXPORT_CALL Encode(const char* text) {
    if (!text) return nullptr;
    try {
        // thread_local keeps the returned text valid until the same thread calls Encode again.
        static thread_local std::string encoded;
        encoded = HexOf(text);
        return encoded.c_str();
    } catch (...) {
        return nullptr;
    }
}

K9SDK_API int K9_EXPORT_CALL EncodeEx(const char* text, char* dest, int destSize) {
    if (!text || !dest || destSize <= 0) return -1;
    try {
        std::string encoded = HexOf(text);
        // dest needs room for twice the text's length plus the terminator: "Hi" needs 5 bytes and
        // returns 4.
        if (encoded.size() + 1 > static_cast<size_t>(destSize)) return -1;
        memcpy(dest, encoded.c_str(), encoded.size() + 1);
        return static_cast<int>(encoded.size());
    } catch (...) {
        return -1;
    }
}
