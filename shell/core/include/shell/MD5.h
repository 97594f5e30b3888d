// CMD5: the RFC 1321 message digest, used for the password digest of the middleware login.
// Texts are digested over their bytes as stored (GBK), never converted.
#pragma once

#include <windows.h>

#include <string>

#include "fw/String.h"

class CMD5 {
public:
    CMD5();
    void Update(const char* data, unsigned length);
    // The 16 digest bytes when raw, else 32 lower-case hexadecimal digits. The object starts
    // over afterwards.
    std::string Final(BOOL raw);

private:
    void Reset();
    void Transform(const unsigned char block[64]);

    unsigned char m_buffer[64];
    UINT32 m_count[2];  // bits processed, low word first
    UINT32 m_state[4];
};

// Lower-case hexadecimal digest of the text's bytes (no terminator).
CString MD5HexOfString(const CString& text);
// Digest of a byte string: raw bytes or lower-case hexadecimal.
std::string MD5OfBytes(const char* data, unsigned length, BOOL raw);
