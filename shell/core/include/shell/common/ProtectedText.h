// The protected form of a password kept in a configuration file: protected with the user's own
// data-protection key (no entropy, no prompt) and written as upper-case hexadecimal text.
#pragma once

#include <windows.h>

#include "fw/String.h"

// The stored form of plain: the empty text for an empty password. FALSE, with stored empty,
// when the system refuses to protect it; the password is then never handed back in clear.
BOOL ProtectText(const char* plain, CString& stored);

// The password of a stored value: what the value unprotects to when it is hexadecimal text that
// this user can unprotect; any other value (an older plain password) is the password itself.
CString UnprotectText(const char* stored);
