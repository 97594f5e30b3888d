/*
 * Loads PZEncrypt.dll from a folder and looks up its Encrypt and Decrypt exports. Every call goes
 * straight through those pointers without a check, so Loaded must be true before any call.
 */
#include "encrypt_module.h"

#include <vector>

namespace imtest {

EncryptModule::EncryptModule(const std::string& folder) {
    // The folder is joined directly to the file name, so it must end with a separator; the altered
    // search path makes the library's own dependencies resolve from that folder.
    module_ = LoadLibraryExA((folder + "PZEncrypt.dll").c_str(), nullptr,
                             LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module_) return;
    encrypt_ = reinterpret_cast<Function>(GetProcAddress(module_, "Encrypt"));
    decrypt_ = reinterpret_cast<Function>(GetProcAddress(module_, "Decrypt"));
}

EncryptModule::~EncryptModule() {
    if (module_) FreeLibrary(module_);
}

int EncryptModule::Encrypt(const char* plain, char* out, unsigned outSize) const {
    return encrypt_(plain, out, outSize);
}

int EncryptModule::Decrypt(const char* text, char* out, unsigned outSize) const {
    return decrypt_(text, out, outSize);
}

std::string EncryptModule::Encrypt(const std::string& plain) const {
    std::vector<char> out(2048);
    int length = encrypt_(plain.c_str(), out.data(), static_cast<unsigned>(out.size()));
    // The returned length, not a scan for the zero, sets the size of the string.
    return length < 0 ? std::string() : std::string(out.data(), length);
}

std::string EncryptModule::Decrypt(const std::string& text) const {
    std::vector<char> out(1024);
    int length = decrypt_(text.c_str(), out.data(), static_cast<unsigned>(out.size()));
    return length < 0 ? std::string() : std::string(out.data(), length);
}

}  // namespace imtest
