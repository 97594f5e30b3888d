#include "key_setting.h"

#include <files/path_parts.h>

namespace pzencrypt {

namespace {

// The installation's value when no setting overrides it; the loader and the shell must agree.
const char kDefaultKey[] = "pzloader_account_key";

std::string SettingFilePath(HMODULE module) {
    const std::string folder = files::ModuleFolder(module);
    return folder.empty() ? std::string() : folder + "PZEncrypt.ini";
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
