/*
 * Parses HTTP request heads read from a socket. ReadRequest buffers bytes until a blank line,
 * splits the request line into method, target and version, and decides whether the link closes
 * after the answer; Header gives case-insensitive lookups into the saved head.
 */
#include "http_request.h"

#include <ctype.h>

#include <sstream>

namespace updatesim {

namespace {

std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    return text;
}

}  // namespace

std::string HttpRequest::Header(const std::string& name) const {
    // The colon is part of the match, so asking for "Connection" does not match "Connection-Foo:"
    // or "Proxy-Connection:".
    std::string wanted = Lower(name) + ":";
    std::istringstream lines(head);
    std::string line;
    // The request line is skipped so that a target containing a colon is never taken for a header.
    std::getline(lines, line);   // the request line
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Lower(line.substr(0, wanted.size())) != wanted) continue;
        std::string value = line.substr(wanted.size());
        // Only leading spaces are trimmed. The first matching line wins, and an empty value gives
        // "".
        size_t first = value.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : value.substr(first);
    }
    return std::string();
}

// pending keeps any bytes past this head for the next call, so pipelined requests are not lost.
bool ReadRequest(SOCKET link, std::string& pending, HttpRequest* request) {
    size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        // Gives up once more than 64 KiB is buffered without the end of a head.
        if (pending.size() > 64 * 1024) return false;
        char block[4096];
        int read = recv(link, block, sizeof block, 0);
        if (read <= 0) return false;
        pending.append(block, read);
    }
    request->head = pending.substr(0, end + 4);
    pending.erase(0, end + 4);
    std::istringstream first(request->head.substr(0, request->head.find("\r\n")));
    first >> request->method >> request->target >> request->version;
    if (request->method.empty() || request->target.empty()) return false;
    std::string connection = Lower(request->Header("Connection"));
    std::string proxyConnection = Lower(request->Header("Proxy-Connection"));
    // HTTP/1.0 closes by default unless keep-alive is asked for, and HTTP/1.1 stays open unless
    // close is asked for. For example, "HTTP/1.0" with "Connection: Keep-Alive" lowers to
    // "keep-alive" and leaves close false.
    request->close = connection == "close" || request->version == "HTTP/1.0" || proxyConnection == "close";
    if (request->version == "HTTP/1.0" && (connection == "keep-alive" || proxyConnection == "keep-alive"))
        request->close = false;
    return true;
}

}  // namespace updatesim
