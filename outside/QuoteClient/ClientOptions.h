// What the quote client stand-in is told to do: the IPC server to connect to (from "ServerName="
// on its command line) and how to answer the shell's login requests, from its scenario file
// "QuoteClientScenario.ini" beside it, overridden by KEY=VALUE words of its command line.
#pragma once

#include <string>

namespace standin {

enum class LoginAnswer {
    None,        // the login request is only recorded
    Account,     // packet 1008: "account" and "password"
    TradeLogin,  // packet 1006: the "hq_login" block
};

struct ClientOptions {
    std::string serverName;  // empty: no IPC link, the program only records its start
    LoginAnswer answer = LoginAnswer::None;
    std::string account;
    std::string password;
    int loginType = 0;  // of the 1006 block; 0 takes the request's business type (1 or 4), else 1
    std::string extra;
    std::string clientId;
    bool hangOnNotify = false;  // "CustomNotify" is never answered (a hung client)
    // The customer logs in from the client's own login box as soon as the shell has taken the
    // client (its first packet): the login answer goes out unasked.
    bool loginAtStart = false;
};

// Scenario keys, section [Client]: Answer (1008, 1006 or none), Account, Password, LoginType,
// Extra, ClientId, HangOnNotify and LoginAtStart (0 or 1); the same names on the command line win.
ClientOptions ReadClientOptions(const std::string& commandLine, const std::string& scenarioFile);

}  // namespace standin
