// One HTTP/1.1 request head as read from a link.
#pragma once

#include <winsock2.h>

#include <string>

namespace updatesim {

struct HttpRequest {
    std::string method;
    std::string target;   // as sent: a path, or a whole URL to a proxy
    std::string version;
    std::string head;     // the whole head as received
    bool close = false;   // the client asked to close after the answer

    // The value of a header (case-insensitive name), "" when absent.
    std::string Header(const std::string& name) const;
};

// Reads one request head (bodies are not expected); false when the link closed or sent garbage.
bool ReadRequest(SOCKET link, std::string& pending, HttpRequest* request);

}  // namespace updatesim
