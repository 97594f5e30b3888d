#include "key_setting.h"

namespace pzencrypt {

namespace {

// The installation's value when no setting overrides it; the loader and the shell must agree.
const char kDefaultKey[] = "pzloader_account_key";

std::string SettingFilePath(HMODULE module) {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    std::string file(path, length);
    size_t slash = file.find_last_of("\\/");
    return file.substr(0, slash == std::string::npos ? 0 : slash + 1) + "PZEncrypt.ini";
}

}  // namespace

std::string ReadKeySetting(HMODULE module) {
    std::string file = SettingFilePath(module);
    char value[128] = {};
    if (!file.empty()) {
        GetPrivateProfileStringA("Encrypt", "Key", "", value, sizeof value, file.c_str());
    }
    std::string key = value[0] ? value : kDefaultKey;
    SecureZeroMemory(value, sizeof value);
    if (key.size() > kMaxKeyLength) key.resize(kMaxKeyLength);
    return key;
}

}  // namespace pzencrypt
