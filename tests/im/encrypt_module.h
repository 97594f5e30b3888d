// PZEncrypt.dll loaded from a given folder, so that each test chooses which key setting (the
// file beside the library) the library reads when it loads.
#pragma once

#include <windows.h>

#include <string>

namespace imtest {

class EncryptModule {
public:
    explicit EncryptModule(const std::string& folder);
    ~EncryptModule();
    EncryptModule(const EncryptModule&) = delete;
    EncryptModule& operator=(const EncryptModule&) = delete;

    bool Loaded() const { return encrypt_ && decrypt_; }
    int Encrypt(const char* plain, char* out, unsigned outSize) const;
    int Decrypt(const char* text, char* out, unsigned outSize) const;

    // Convenience forms with a large buffer; an empty text when the call fails.
    std::string Encrypt(const std::string& plain) const;
    std::string Decrypt(const std::string& text) const;

private:
    typedef int(__cdecl* Function)(const char*, char*, unsigned);
    HMODULE module_ = nullptr;
    Function encrypt_ = nullptr;
    Function decrypt_ = nullptr;
};

}  // namespace imtest
