// The proxy record shared by the shell (config\setting.xml) and the configuration core
// (config\ServerUser.xml), through which the programs reach the servers.
#pragma once

// Texts are zero-terminated; the password is plain text only here, in memory.
struct ProxyConfig {
    char user_name[64];
    char user_pswd[64];
    char ip[128];
    int port;
    int type;         // proxy kind, 0 to 3
    int enable;       // non-zero when a proxy is used
    int use_channel;  // passed on as stored
};
