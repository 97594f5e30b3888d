// The HTTP proxy: requests with a whole URL and Basic credentials are passed on to a server on
// 127.0.0.1 and the answer is relayed back; anything else is refused.
#include <stdio.h>
#include <stdlib.h>

#include "http_request.h"
#include "sim_server.h"

namespace updatesim {

namespace {

// Standard Base64: each three bytes become four digits, and a remainder of one or two bytes is
// padded with "==" or "=". A 7-byte input gives two full groups plus one left over, which makes 12
// characters ending in "==".
std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    size_t at = 0;
    while (at + 2 < bytes.size()) {
        unsigned value = (static_cast<unsigned char>(bytes[at]) << 16) | (static_cast<unsigned char>(bytes[at + 1]) << 8) |
                         static_cast<unsigned char>(bytes[at + 2]);
        text += kDigits[(value >> 18) & 63];
        text += kDigits[(value >> 12) & 63];
        text += kDigits[(value >> 6) & 63];
        text += kDigits[value & 63];
        at += 3;
    }
    size_t left = bytes.size() - at;
    if (left == 1) {
        unsigned value = static_cast<unsigned char>(bytes[at]) << 16;
        text += kDigits[(value >> 18) & 63];
        text += kDigits[(value >> 12) & 63];
        text += "==";
    } else if (left == 2) {
        unsigned value = (static_cast<unsigned char>(bytes[at]) << 16) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
        text += kDigits[(value >> 18) & 63];
        text += kDigits[(value >> 12) & 63];
        text += kDigits[(value >> 6) & 63];
        text += '=';
    }
    return text;
}

// extra is placed just before the blank line, so it must be empty or end in CRLF. A head longer
// than 512 bytes is cut short by snprintf.
void Refuse(SOCKET link, int status, const char* reason, const std::string& extra) {
    std::string body = std::string("<html><body><h1>") + reason + "</h1></body></html>\r\n";
    char head[512];
    snprintf(head, sizeof head, "HTTP/1.1 %d %s\r\nContent-Length: %u\r\nContent-Type: text/html\r\n%s\r\n", status,
             reason, static_cast<unsigned>(body.size()), extra.c_str());
    std::string answer = std::string(head) + body;
    SendAll(link, answer.data(), answer.size());
}

// Splits "http://host:port/path"; only the loopback host is reached.
bool SplitTarget(const std::string& url, int* port, std::string* path) {
    if (url.compare(0, 7, "http://") != 0) return false;
    size_t slash = url.find('/', 7);
    std::string authority = url.substr(7, slash == std::string::npos ? std::string::npos : slash - 7);
    *path = slash == std::string::npos ? "/" : url.substr(slash);
    // The port is taken after the last colon and is 80 when there is none. Non-digits give 0 from
    // atoi, which the range check rejects.
    size_t colon = authority.rfind(':');
    std::string host = colon == std::string::npos ? authority : authority.substr(0, colon);
    *port = colon == std::string::npos ? 80 : atoi(authority.c_str() + colon + 1);
    return (host == "127.0.0.1" || host == "localhost") && *port > 0 && *port < 65536;
}

// Passes the request on and relays the answer until the server closes; false when it fails.
bool Relay(SOCKET client, const HttpRequest& request, int port, const std::string& path) {
    // The request is rewritten into path form with its own Host and "Connection: close", and no
    // other client headers are passed on. The server therefore closes after its answer, which is
    // what ends the copy loop.
    SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (server == INVALID_SOCKET) return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(server);
        return false;
    }
    std::string forwarded = request.method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                            "\r\nConnection: close\r\n\r\n";
    bool ok = SendAll(server, forwarded.data(), forwarded.size());
    char block[65536];
    int read;
    while (ok && (read = recv(server, block, sizeof block, 0)) > 0) ok = SendAll(client, block, static_cast<size_t>(read));
    closesocket(server);
    return true;
}

// The configuration is fetched for each request, so edits apply to the next one. If several
// proxies share the name, the last one wins because the loop does not stop at a match.
void ServeProxyLink(SOCKET link, std::string name, SimContext context) {
    std::string pending;
    HttpRequest request;
    while (ReadRequest(link, pending, &request)) {
        SimConfig config = context.config->Current();
        const ProxySpec* spec = nullptr;
        for (const ProxySpec& proxy : config.proxies)
            if (proxy.name == name) spec = &proxy;
        // The header is compared as an exact string, so the scheme word and the encoding must
        // match exactly.
        std::string expected = spec ? "Basic " + Base64(spec->user + ":" + spec->password) : std::string();
        int port = 0;
        std::string path;
        if (!spec || request.Header("Proxy-Authorization") != expected) {
            // Credentials are never logged, only whether they were right.
            context.log->Write(name + " " + request.method + " " + request.target + " 407");
            Refuse(link, 407, "Proxy Authentication Required", "Proxy-Authenticate: Basic realm=\"update\"\r\n");
            // After a 407 the link stays open, so the client can retry with credentials on it.
            continue;
        }
        if (!SplitTarget(request.target, &port, &path)) {
            context.log->Write(name + " " + request.method + " " + request.target + " 403");
            Refuse(link, 403, "Forbidden", "Connection: close\r\n");
            // A refused target closes the link after the 403, as its Connection header says.
            break;
        }
        context.log->Write(name + " " + request.method + " " + request.target + " passed");
        if (!Relay(link, request, port, path)) Refuse(link, 502, "Bad Gateway", "Connection: close\r\n");
        break;   // the relayed answer ends with the server's close
    }
    // Shutting down sending before closing lets the client see the end of the last answer.
    shutdown(link, SD_SEND);
    closesocket(link);
}

}  // namespace

void ServeProxy(SOCKET listener, const std::string& name, SimContext context) {
    // ServeProxyLink is passed as the routine for each accepted link, with this proxy's name.
    AcceptLinks(listener, name, context, ServeProxyLink);
}

}  // namespace updatesim
