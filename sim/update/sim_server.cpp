/*
 * Answers HTTP requests for the simulated update servers. AcceptLinks gives each accepted link a
 * detached thread running ServeLink, which reads requests one by one and passes each to Answer
 * unless the server is set silent. Answer takes the configuration again from the shared
 * CConfigSource and counts the request under its path. It then applies that path's fault or flood
 * and sends the head, followed by bytes from memory or from a file. The CConfigSource and log
 * reached through SimContext are shared by all threads, and CConfigSource guards its own state
 * with one mutex.
 */
#include "sim_server.h"

#include <stdio.h>
#include <stdlib.h>

#include <thread>
#include <vector>

#include "http_request.h"
#include "served_files.h"

namespace updatesim {

// Reads the file at once, so Valid tells the caller whether a first setup could be read.
CConfigSource::CConfigSource(const std::string& path) : m_path(path) { Current(); }

SimConfig CConfigSource::Current() {
    std::lock_guard<std::mutex> hold(m_lock);
    WIN32_FILE_ATTRIBUTE_DATA data;
    // m_written starts at zero, so the first call reads the file. After that only a changed
    // last-write time causes a read, and a failed attribute query keeps the setup already held.
    if (GetFileAttributesExA(m_path.c_str(), GetFileExInfoStandard, &data) &&
        CompareFileTime(&data.ftLastWriteTime, &m_written) != 0) {
        SimConfig read;
        // A file seen half-written keeps the last good setup; the next request reads it again.
        if (ReadSimConfig(m_path, &read)) {
            m_config = read;
            m_written = data.ftLastWriteTime;
            m_valid = true;
            // A new setup starts every path's count again, so a flood's "after" counts from the
            // reread.
            m_requests.clear();
        }
    }
    // Returned by value, so a caller keeps one consistent setup while other threads may replace
    // m_config.
    return m_config;
}

int CConfigSource::CountRequest(const std::string& path) {
    std::lock_guard<std::mutex> hold(m_lock);
    // The first request for a path since the last read gets 1, the second gets 2, and so on.
    return ++m_requests[path];
}

bool SendAll(SOCKET link, const char* data, size_t length) {
    while (length > 0) {
        // send takes an int length, so at most 1 MiB goes per call. A partial send advances the
        // pointer, and the rest goes on the next round.
        int chunk = length > (1 << 20) ? (1 << 20) : static_cast<int>(length);
        int sent = send(link, data, chunk, 0);
        if (sent <= 0) return false;
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

namespace {

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    default: return "Error";
    }
}

std::string ErrorPage(int status) {
    char page[256];
    snprintf(page, sizeof page, "<html><head><title>%d %s</title></head><body><h1>%d %s</h1></body></html>\r\n",
             status, Reason(status), status, Reason(status));
    return page;
}

// A length below 0 announces none: the body then ends with the link.
std::string Head(int status, long long length, bool close, const std::string& extra = "") {
    // Stays empty unless the length is 0 or more, so a negative length leaves the head without
    // Content-Length.
    char announced[64] = "";
    if (length >= 0) snprintf(announced, sizeof announced, "Content-Length: %lld\r\n", length);
    char head[512];
    // Only status 200 is labelled octet-stream; every other status carries an HTML error page.
    snprintf(head, sizeof head, "HTTP/1.1 %d %s\r\nServer: UpdateSim\r\n%sContent-Type: %s\r\n%s%s\r\n", status,
             Reason(status), announced, status == 200 ? "application/octet-stream" : "text/html",
             close ? "Connection: close\r\n" : "", extra.c_str());
    return head;
}

// The most a flood sends: far past what any client takes of a document read whole, and short of
// filling a test's disk should a client take it all.
const long long kFloodCap = 64LL * 1024 * 1024;

// Answers with a body that does not end (see the configuration's "flood") and logs how it ended:
// cut by the client, held until the client closed, or stopped at kFloodCap.
void SendFlood(SOCKET link, const std::string& served, const Flood& flood, const std::string& what,
               SimContext context) {
    // The head announces flood.length (none when negative) whatever is actually sent, and asks the
    // client to close.
    std::string head = Head(200, flood.length, true);
    bool open = SendAll(link, head.data(), head.size()) && SendAll(link, served.data(), served.size());
    // A stall sends the body once and then only reads and discards input until recv reports that
    // the client closed or failed.
    if (open && flood.stall) {
        char block[256];
        while (recv(link, block, sizeof block, 0) > 0) {
        }
        context.log->Write(what + " held until the client closed");
        return;
    }
    // The repeated part is the last flood.repeat bytes of the body, or the whole body when repeat
    // is 0 or less or not shorter than the body.
    const size_t repeat = flood.repeat > 0 && static_cast<size_t>(flood.repeat) < served.size()
                              ? static_cast<size_t>(flood.repeat)
                              : served.size();
    // The block holds copies of that tail until it reaches 256 KiB. With a 1000-byte body and
    // repeat 100, bytes 900 to 999 are appended 2622 times, giving 262200 bytes.
    std::string block;
    while (repeat > 0 && block.size() < 256 * 1024) block.append(served, served.size() - repeat, repeat);
    // The first copy of the body counts toward the cap. The last block may carry the total past
    // kFloodCap by less than one block.
    long long sent = static_cast<long long>(served.size());
    while (open && !block.empty() && sent < kFloodCap) {
        open = SendAll(link, block.data(), block.size());
        sent += static_cast<long long>(block.size());
    }
    context.log->Write(what + (open ? " stopped at the cap" : " cut by the client"));
}

// Sends a file from disk, at most limit bytes; false when the link broke.
bool SendFile(SOCKET link, const std::string& path, long long limit) {
    FILE* file = fopen(path.c_str(), "rb");
    // A file that cannot be opened is reported like a broken link, so Answer closes the link.
    if (!file) return false;
    std::vector<char> block(256 * 1024);
    long long left = limit;
    bool ok = true;
    while (ok && left > 0) {
        size_t want = left < static_cast<long long>(block.size()) ? static_cast<size_t>(left) : block.size();
        size_t read = fread(block.data(), 1, want, file);
        // A file shorter than limit ends the loop early with ok still true, so the client gets
        // fewer bytes than the head announced.
        if (read == 0) break;
        ok = SendAll(link, block.data(), read);
        left -= static_cast<long long>(read);
    }
    fclose(file);
    return ok;
}

// Answers one request; false when the link is to be closed.
bool Answer(SOCKET link, const HttpRequest& request, const std::string& name, SimContext context) {
    // The spec is looked up by name on every request, so edits to the configuration reach links
    // already open. When two servers share a name, the last one wins.
    SimConfig config = context.config->Current();
    const ServerSpec* spec = nullptr;
    for (const ServerSpec& server : config.servers)
        if (server.name == name) spec = &server;
    std::string path = request.target;
    size_t query = path.find('?');
    // Faults, floods and counts are keyed by the path without its query.
    if (query != std::string::npos) path.erase(query);

    Fault fault;
    auto found = config.faults.find(path);
    if (found != config.faults.end()) fault = found->second;
    // The delay comes before the request is counted and before any answer.
    if (fault.delayMs > 0) Sleep(static_cast<DWORD>(fault.delayMs));

    // Every request is counted, including those later answered with an error. With after set to 2,
    // the third and later requests for the path flood.
    const int ordinal = context.config->CountRequest(path);
    auto flooded = config.floods.find(path);
    const bool flood = flooded != config.floods.end() && ordinal > flooded->second.after;

    int status = 200;
    Body body;
    std::string local = path;
    // A server with a prefix serves only paths under it. With prefix "/upd", "/upd/a.bin" resolves
    // as "/a.bin", while "/updx" or "/upd" alone gets 404.
    if (spec && !spec->prefix.empty()) {
        if (local.compare(0, spec->prefix.size() + 1, spec->prefix + "/") == 0)
            local.erase(0, spec->prefix.size());
        else
            status = 404;
    }
    if (request.method != "GET" && request.method != "HEAD") status = 400;
    // Later steps override earlier ones: a method other than GET or HEAD beats the prefix's 404,
    // and a configured fault status beats both. The body is resolved only while the status is
    // still 200.
    if (fault.status) status = fault.status;
    if (status == 200 && !ResolveBody(config, local, &body)) status = 404;
    if (status != 200) {
        body = Body();
        body.bytes = ErrorPage(status);
        body.size = static_cast<long long>(body.bytes.size());
    }

    std::string served;
    // A flood needs the body in memory. When BodyBytes fails, the request is answered normally.
    if (status == 200 && flood && BodyBytes(body, &served)) {
        context.log->Write(name + " " + request.method + " " + request.target + " 200 flood");
        SendFlood(link, served, flooded->second, name + " flood " + path, context);
        // A flood always ends the link.
        return false;
    }

    // A truncate value at or beyond the body's size means no truncation, and a negative value
    // turns truncation off.
    bool truncated = fault.truncate >= 0 && fault.truncate < body.size;
    long long sent = truncated ? fault.truncate : body.size;
    // HEAD sends no body, but its head still announces the full size.
    if (request.method == "HEAD") sent = 0;
    char line[512];
    snprintf(line, sizeof line, "%s %s %s %d %lld%s%s", name.c_str(), request.method.c_str(), request.target.c_str(),
             status, sent, truncated ? " truncated" : "", fault.unannounced ? " unannounced" : "");
    context.log->Write(line);

    bool close = request.close || truncated || fault.unannounced;
    // The head always announces the full body size. A truncated answer therefore ends short of its
    // Content-Length, and the link is then closed.
    std::string head = Head(status, fault.unannounced ? -1 : body.size, close);
    if (!SendAll(link, head.data(), head.size())) return false;
    if (sent > 0) {
        bool ok = body.file.empty() ? SendAll(link, body.bytes.data(), static_cast<size_t>(sent))
                                    : SendFile(link, body.file, sent);
        if (!ok) return false;
    }
    // The link stays open for the next request only when neither the client nor a fault asked to
    // close it.
    return !close;
}

void ServeLink(SOCKET link, std::string name, SimContext context) {
    std::string pending;
    HttpRequest request;
    // pending is kept across ReadRequest calls for this link.
    while (ReadRequest(link, pending, &request)) {
        SimConfig config = context.config->Current();
        bool silent = false;
        // Silence is checked again on each request, so changing the configuration can silence a
        // link that is already open.
        for (const ServerSpec& server : config.servers)
            if (server.name == name) silent = server.silent;
        if (silent) {
            context.log->Write(name + " " + request.method + " " + request.target + " unanswered");
            // Never answers: holds the link until the client gives up, and tells when it did.
            DWORD start = GetTickCount();
            char block[256];
            while (recv(link, block, sizeof block, 0) > 0) {
            }
            context.log->Write(name + " closed after " + std::to_string(GetTickCount() - start) + " ms");
            break;
        }
        if (!Answer(link, request, name, context)) break;
    }
    // Shutting down the send side before closing sends the end of the stream after any data still
    // queued.
    shutdown(link, SD_SEND);
    closesocket(link);
}

}  // namespace

void AcceptLinks(SOCKET listener, const std::string& name, SimContext context,
                 void (*serveLink)(SOCKET, std::string, SimContext)) {
    for (;;) {
        SOCKET link = accept(listener, nullptr, nullptr);
        // A failed accept is retried at once, so the loop never ends. Each thread gets its own
        // copy of the context, but the pointers inside it are shared.
        if (link == INVALID_SOCKET) continue;
        std::thread(serveLink, link, name, context).detach();
    }
}

void ServeServer(SOCKET listener, const std::string& name, SimContext context) {
    AcceptLinks(listener, name, context, ServeLink);
}

}  // namespace updatesim
