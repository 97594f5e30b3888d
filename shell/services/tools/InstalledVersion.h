// The installed version as the installer leaves it: "DisplayVersion" of the product's subkey
// under the machine's uninstall key.
#pragma once

#include "fw/String.h"

// Copies at most size - 1 characters of the version, terminated, into buffer; the buffer is left
// untouched when the key is empty, the value cannot be read or there is no room.
void ReadInstalledVersion(const CString& regeditKey, char* buffer, int size);
