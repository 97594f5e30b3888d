// Where the shared key comes from: "PZEncrypt.ini" beside the library, section "Encrypt", value
// "Key"; the default key when the file or the value is missing or empty.
#pragma once

#include <windows.h>

#include <string>

namespace pzencrypt {

constexpr size_t kMaxKeyLength = 56;  // the cipher uses no more key bytes than this

// Reads the setting beside the given module; the result holds 1 to kMaxKeyLength bytes.
std::string ReadKeySetting(HMODULE module);

}  // namespace pzencrypt
