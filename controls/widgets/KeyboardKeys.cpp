/*
 * Turns the 47-character key string into the one shown under Shift and Caps Lock, and draws evenly
 * spread random numbers from the system's cryptographic generator.
 */
#include "KeyboardKeys.h"

#include <windows.h>
#include <bcrypt.h>

const char kKeyString[] = "abcdefghijklmnopqrstuvwxyz`-=\\[];',./1234567890";

namespace {
const char kUpperLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kShiftedTail[] = "~_+|{}:\"<>?!@#$%^&*()";
const int kLetterCount = 26;
}  // namespace

CString KeyboardCharacters(const CString& keys, int shift, int capsLock) {
    CString result(keys);
    // Shift keeps the 26 letters and swaps the 21 punctuation and digit characters for their
    // shifted forms, so the length stays 47.
    if (shift) result = result.Left(kLetterCount) + kShiftedTail;
    if (capsLock) result = CString(kUpperLetters) + result.Right(result.GetLength() - kLetterCount);
    return result;
}

int SecureRandomBelow(int limit) {
    if (limit <= 1) return 0;
    // Draws above the last whole multiple of limit are drawn again, so every result is as likely.
    const ULONG bound = 0xFFFFFFFFu - 0xFFFFFFFFu % static_cast<ULONG>(limit);
    for (int attempt = 0; attempt < 16; ++attempt) {
        ULONG value = 0;
        if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&value), sizeof value,
                                              BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return 0;
        if (value < bound) return static_cast<int>(value % static_cast<ULONG>(limit));
    }
    return 0;
}
