// The proxy record in config\setting.xml (config/server/proxy); the password is kept there in
// the protected form and is never logged.
#pragma once

#include "shell/IToolInterfaces.h"

// No proxy: empty texts, port 0, type 1, not enabled, no channel.
void ResetProxyConfig(ProxyConfig* proxy);

// Resets out, then reads the record; 1 when the file has config/server/proxy, else 0.
int ReadProxyConfig(const char* path, ProxyConfig* out);

// Writes the record into the file (made when missing), keeping everything else in it; 1 when
// saved, 0 for a NULL record, a password that cannot be protected (nothing is written), a file
// that is there but cannot be read (never saved over) or a failed save; the last two are logged.
int WriteProxyConfig(const char* path, const ProxyConfig* in);
