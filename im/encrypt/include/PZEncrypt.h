// Interface of PZEncrypt.dll: turns the customer's account into the loader's command-line text
// and back (Blowfish under the installation's key, then Base64). The caller removes the arguments.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Length of the Base64 text written to out (at least 12); -1 for a null argument; -2 when plain
// is longer than 511 characters or the text with its terminating zero does not fit outSize.
int __cdecl Encrypt(const char* plain, char* out, unsigned outSize);

// Length of the plain text written to out; -1 for a null argument; -2 when the decoded data exceed
// 512 bytes or the text with its terminating zero does not fit outSize; -3 when the decoded data
// are not a whole number of 8-byte blocks.
int __cdecl Decrypt(const char* base64, char* out, unsigned outSize);

typedef int(__cdecl* PZEncryptFunc)(const char*, char*, unsigned);

#ifdef __cplusplus
}
#endif

// The key setting: file "PZEncrypt.ini" beside PZEncrypt.dll, section "Encrypt", value "Key".
// Both the encrypting and the decrypting program load the library from one folder, so both read
// the same value; without it the library uses its default key.
