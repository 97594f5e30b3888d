#include "call_log.h"

#include <windows.h>

#include <stdio.h>

#include <mutex>

namespace k9sdk {

namespace {

std::string LogPath() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&LogPath), &self);
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    std::string file = path;
    return file.substr(0, file.find_last_of('\\') + 1) + "k9sdk.log";
}

std::mutex g_writeLock;

}  // namespace

void RecordCall(const std::string& line) {
    static const std::string path = LogPath();
    if (path.empty()) return;
    char prefix[32];
    snprintf(prefix, sizeof prefix, "%lu ", GetCurrentProcessId());
    std::string text = prefix + line + "\r\n";
    std::lock_guard<std::mutex> hold(g_writeLock);
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string RecordedValue(const std::string& key, const std::string& value) {
    if (_stricmp(key.c_str(), "password") == 0) return value.empty() ? std::string() : "***";
    return value;
}

}  // namespace k9sdk
