/*
 * Builds the client options from the command line and the scenario file. For each key the
 * KEY=VALUE word of the command line is used when present; otherwise the value comes from the
 * [Client] section of the scenario file. The server name is read from the command line alone, with
 * no fallback to the file.
 */
#include "ClientOptions.h"

#include <windows.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace standin {

namespace {

std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    return text;
}

// KEY=VALUE words of the command line, keys in lower case; the program's own name is skipped.
std::map<std::string, std::string> CommandLineValues(const std::string& commandLine) {
    // Keys that repeat on the command line keep their last value, because each assignment into the
    // map overwrites the one before.
    std::map<std::string, std::string> values;
    std::istringstream words(commandLine);
    std::string word;
    while (words >> word) {
        size_t equals = word.find('=');
        // Words without '=', words beginning with '=' and words beginning with a quote are
        // skipped. Example: Answer=1006 is stored under "answer", and the value keeps its case.
        if (equals == std::string::npos || equals == 0 || word[0] == '"') continue;
        values[Lower(word.substr(0, equals))] = word.substr(equals + 1);
    }
    return values;
}

std::string ScenarioValue(const std::string& file, const char* key) {
    char value[1024] = {};
    // A missing key or file gives an empty string, and values are cut to 1023 characters.
    GetPrivateProfileStringA("Client", key, "", value, sizeof value, file.c_str());
    return value;
}

LoginAnswer ParseAnswer(const std::string& text) {
    if (text == "1008") return LoginAnswer::Account;
    if (text == "1006") return LoginAnswer::TradeLogin;
    return LoginAnswer::None;
}

}  // namespace

ClientOptions ReadClientOptions(const std::string& commandLine, const std::string& scenarioFile) {
    const std::map<std::string, std::string> line = CommandLineValues(commandLine);
    auto value = [&](const char* key) {
        // The key is lowered here because CommandLineValues stored every key in lower case.
        auto found = line.find(Lower(key));
        return found != line.end() ? found->second : ScenarioValue(scenarioFile, key);
    };
    ClientOptions options;
    // Looked up directly in the map, so a ServerName in the scenario file is never read.
    auto server = line.find("servername");
    if (server != line.end()) options.serverName = server->second;
    options.answer = ParseAnswer(value("Answer"));
    options.account = value("Account");
    options.password = value("Password");
    // atoi gives 0 for empty or non-numeric text, and 0 means the type is taken from the request.
    options.loginType = atoi(value("LoginType").c_str());
    options.extra = value("Extra");
    options.clientId = value("ClientId");
    options.hangOnNotify = value("HangOnNotify") == "1";
    options.loginAtStart = value("LoginAtStart") == "1";
    return options;
}

}  // namespace standin
