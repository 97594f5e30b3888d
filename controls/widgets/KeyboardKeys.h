// The soft keyboard's characters: the key string as Shift and Caps Lock turn it, and the random
// rotation of the captions.
#pragma once

#include "fw/String.h"

const int kKeyCount = 47;
// The 26 letters, 11 punctuation characters and the digits 1 to 9 and 0, unshifted.
extern const char kKeyString[];

// The key string as it shows with Shift and Caps Lock.
CString KeyboardCharacters(const CString& keys, int shift, int capsLock);

// A number from 0 to limit - 1 from the system's cryptographic generator, so that the position
// of a character cannot be foretold from the C runtime's seed; 0 when the generator fails.
int SecureRandomBelow(int limit);
