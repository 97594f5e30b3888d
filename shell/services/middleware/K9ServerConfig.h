// The middleware server entry of config\config.xml (block "KZPQ_NETWORK", params "K9JR") and
// the name resolution that turns its host into an address.
#pragma once

#include <windows.h>

#include "fw/String.h"

// Texts are cut to 63 characters.
struct K9_SERVER_CFG {
    char describe[64];
    char servers[64];  // "host:port"
    int send_queue_size;
};

// Empty texts and 0, then describe "K9接入".
void ResetServerConfig(K9_SERVER_CFG* entry);

// Reads the entry from the file at path: 1 when read; 0 when the file does not load (silent) or
// has no block "KZPQ_NETWORK" (logged). A missing part keeps its value.
int ReadServerConfig(const char* path, K9_SERVER_CFG* entry);

// "host:port" with the host's first address in dotted form: 0 and out set; -1 when the text
// has no ':' or the socket library does not start; minus the socket error when the name does
// not resolve.
int ResolveServerAddress(const char* text, CString& out);
