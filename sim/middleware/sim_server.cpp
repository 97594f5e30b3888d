/*
 * Runs a loopback TCP server that accepts client links on a detached thread and gives each link a
 * detached thread of its own, which reads frames and answers registration and request frames.
 * Received bytes go through a frame reader, and each complete frame goes to HandleFrame, which
 * routes it to registration or to the request path. On the request path the switches (drop, mute,
 * delay) are checked before the handler table builds a reply. m_lock guards the link map and the
 * switches, while each link's writeLock serialises its writes and its socket close, so pushes and
 * raw sends from other threads never interleave with an answer. Listen must succeed before Start,
 * because AcceptLinks uses m_listener.
 */
#include "sim_server.h"

#include <ws2tcpip.h>

#include <thread>
#include <vector>

#include "request_handlers.h"
#include "wire_socket.h"

namespace middlewaresim {

bool CSimServer::Listen(int port) {
    // The scenario's refusal setting is copied here so that SetRefuseRegister can change it later,
    // since m_scenario is only a const reference.
    m_refuseRegister = m_scenario.refuseRegister;
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET) return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, SOMAXCONN) != 0) {
        return false;
    }
    // With port 0 the system picks a free port, and getsockname reads back the one actually bound
    // (0 in, for example 51234 out), which Port() then reports.
    int size = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    return true;
}

void CSimServer::Start() {
    std::thread([this] { AcceptLinks(); }).detach();
}

void CSimServer::AcceptLinks() {
    for (;;) {
        // A failed accept waits 10 ms and tries again; this loop has no exit, so accepting goes on
        // until the process ends.
        SOCKET accepted = accept(m_listener, nullptr, nullptr);
        if (accepted == INVALID_SOCKET) {
            Sleep(10);
            continue;
        }
        BOOL noDelay = TRUE;
        // Nagle is turned off so that small answer frames leave at once instead of waiting to be
        // coalesced.
        setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                   sizeof noDelay);
        // Room for a whole file chunk's answer, so that it goes out in one write.
        int sendBuffer = 1 << 20;
        setsockopt(accepted, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer), sizeof sendBuffer);
        // Non-blocking, so that a dropped link's thread notices within a step.
        k9wire::MakeNonBlocking(accepted);
        std::shared_ptr<Link> link = std::make_shared<Link>();
        link->socket = accepted;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Ids start at 1 and only increase, so they are never reused. The link is entered in
            // the map under m_lock so that Links() sees it before its thread starts.
            link->id = ++m_lastLinkId;
            m_links[link->id] = link;
        }
        Log(*link, "open");
        // The thread holds its own shared_ptr, so the Link outlives its removal from m_links while
        // ServeLink still uses it.
        std::thread([this, link] { ServeLink(link); }).detach();
    }
}

void CSimServer::ServeLink(std::shared_ptr<Link> link) {
    k9wire::FrameReader reader;
    k9wire::LinkReceiver receiver(link->socket);
    const size_t kReadSize = 64 * 1024;
    k9wire::Frame frame;
    bool open = true;
    while (open) {
        // Reads at most 64 KiB into the reader's free room. A result of zero or less, from a
        // closed link, an error or a set closing flag, ends the loop.
        int received = receiver.ReceiveSome(reader.Room(kReadSize), static_cast<int>(kReadSize), link->closing);
        if (received <= 0) break;
        reader.Commit(static_cast<size_t>(received));
        // Drains every complete frame already buffered before reading again. kNeedMore leaves a
        // partial frame in the reader for the next read.
        for (;;) {
            k9wire::FrameReader::Outcome outcome = reader.Next(&frame);
            if (outcome == k9wire::FrameReader::kNeedMore) break;
            if (outcome == k9wire::FrameReader::kMalformed) {
                Log(*link, "malformed frame");
                open = false;
                break;
            }
            if (!HandleFrame(*link, frame)) {
                open = false;
                break;
            }
        }
    }
    {
        // The link leaves the map first, so later pushes and raw sends no longer pick it. The
        // socket is then closed under writeLock, so a Write in progress finishes first and any
        // later Write sees INVALID_SOCKET and returns false.
        std::lock_guard<std::mutex> hold(m_lock);
        m_links.erase(link->id);
    }
    {
        std::lock_guard<std::mutex> hold(link->writeLock);
        shutdown(link->socket, SD_BOTH);
        closesocket(link->socket);
        link->socket = INVALID_SOCKET;
    }
    Log(*link, "closed");
}

// Only register and request frames are handled; any other kind is logged and closes the link.
bool CSimServer::HandleFrame(Link& link, const k9wire::Frame& frame) {
    if (frame.kind == k9wire::kRegister) return HandleRegister(link, frame);
    if (frame.kind == k9wire::kRequest) return HandleRequestFrame(link, frame);
    Log(link, "unexpected frame kind " + std::to_string(frame.kind));
    return false;
}

bool CSimServer::HandleRegister(Link& link, const k9wire::Frame& frame) {
    // c_str() stops at the first NUL, so only the name before it is logged.
    Log(link, "register name=[" + std::string(frame.body.c_str()) + "]");
    // Function 0 is registration's key in m_delays, so a SetDelay(0, ms) overrides the scenario's
    // registerDelayMs. The sleep runs on this link's thread and holds back its later frames too.
    int delay = DelayOf(0, m_scenario.registerDelayMs);
    if (delay > 0) Sleep(static_cast<DWORD>(delay));
    bool refuse;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        refuse = m_refuseRegister;
    }
    // A refusal answers Registered with result 1 and the refusal text including its terminating
    // NUL (size + 1). registered stays false, so the link stays open but its next request closes
    // it.
    if (refuse) {
        const std::string& text = m_scenario.refusalText;
        Log(link, "register refused");
        return Write(link, k9wire::EncodeFrame(k9wire::kRegistered, 0, 0, 1, text.c_str(),
                                               text.size() + 1));
    }
    link.registered = true;
    Log(link, "registered");
    return Write(link, k9wire::EncodeFrame(k9wire::kRegistered, 0, 0, 0, nullptr, 0));
}

// Steps run in this order: unpack and log, check registration, apply the switches, then call the
// handler and send its answer.
bool CSimServer::HandleRequestFrame(Link& link, const k9wire::Frame& frame) {
    std::string head = "function=" + std::to_string(frame.function) +
                       " handle=" + std::to_string(frame.handle);
    Request request;
    request.link = link.id;
    request.function = frame.function;
    request.handle = frame.handle;
    if (!k9wire::ReadPack(frame.body, &request.tables)) {
        Log(link, "request " + head + " unreadable pack");
        return false;
    }
    Log(link, "request " + head + DescribeFields(request.tables));
    if (!link.registered) {
        Log(link, "request before registration");
        return false;
    }
    bool drop;
    bool muted;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // erase returns how many entries it removed, which makes DropOn one-shot. After DropOn(5),
        // the first request of function 5 closes its link and the next one is answered.
        drop = m_dropOn.erase(frame.function) != 0;
        // A mute lasts until Mute(function, false). Returning true keeps the link open while the
        // request gets no answer.
        muted = m_muted.count(frame.function) != 0;
    }
    if (drop) {
        Log(link, "dropped on " + head);
        return false;
    }
    if (muted) {
        Log(link, "muted " + head);
        return true;
    }

    Reply reply = HandleRequest(request, m_scenario);
    if (reply.closeLink) {
        Log(link, "closed by handler on " + head);
        return false;
    }
    // The handler may choose to send nothing; the link stays open.
    if (!reply.answer) return true;
    // A delay set by command replaces the reply's own delayMs for this function.
    int delay = DelayOf(frame.function, reply.delayMs);
    if (delay > 0) Sleep(static_cast<DWORD>(delay));
    std::string body;
    int result = reply.result;
    // Result 2 is the error answer: its body is the error text with its NUL instead of a pack. A
    // pack that cannot be built is turned into such an error.
    if (result != 2 && !k9wire::BuildPack(reply.rows, &body)) {
        result = 2;
        reply.errorText = "模拟器无法打包应答";
    }
    if (result == 2) {
        body.assign(reply.errorText.c_str(), reply.errorText.size() + 1);
        Log(link, "answer " + head + " result=2 text=[" + reply.errorText + "]");
    } else {
        Log(link, "answer " + head + " result=" + std::to_string(result) +
                      DescribeFields(reply.rows));
    }
    bool written = Write(link, k9wire::EncodeFrame(k9wire::kAnswer, frame.function, frame.handle, result,
                                                   body.data(), body.size()));
    // afterAnswer runs only once the answer has been written, so whatever it does reaches the
    // client after the answer.
    if (written && reply.afterAnswer) reply.afterAnswer();
    return written;
}

// Holds writeLock so that frames from the link thread, pushes and raw sends never interleave. A
// socket already closed by ServeLink makes the write fail.
bool CSimServer::Write(Link& link, const std::string& bytes) {
    std::lock_guard<std::mutex> hold(link.writeLock);
    if (link.socket == INVALID_SOCKET) return false;
    return k9wire::SendWhole(link.socket, bytes, link.closing);
}

// Returns the delay set by command for the function if there is one, otherwise the scripted value.
int CSimServer::DelayOf(int function, int scripted) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_delays.find(function);
    return found != m_delays.end() ? found->second : scripted;
}

void CSimServer::Log(const Link& link, const std::string& text) {
    m_log.Write("link " + std::to_string(link.id) + " " + text);
}

// Returns a copy of the link map's values, so callers can write, which may block, without holding
// m_lock.
std::vector<std::shared_ptr<CSimServer::Link>> CSimServer::Links() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<std::shared_ptr<Link>> links;
    for (const auto& entry : m_links) links.push_back(entry.second);
    return links;
}

// Only the first scenario push with a matching name is used. Its frame is encoded once and written
// to each registered link, and failed writes are ignored. True is returned even when no link is
// registered.
bool CSimServer::Push(const std::string& name) {
    for (const ScriptedPush& push : m_scenario.pushes) {
        if (push.name != name) continue;
        std::string body;
        if (!k9wire::BuildPack(push.rows, &body)) return false;
        std::string frame =
            k9wire::EncodeFrame(k9wire::kPush, push.function, 0, 0, body.data(), body.size());
        for (const std::shared_ptr<Link>& link : Links()) {
            if (!link->registered) continue;
            Log(*link, "push " + name + " function=" + std::to_string(push.function) +
                           DescribeFields(push.rows));
            Write(*link, frame);
        }
        return true;
    }
    return false;
}

// Sets closing and shuts the socket down under writeLock. Each link's own thread then notices,
// removes the link from the map and closes the socket.
void CSimServer::DropAll() {
    for (const std::shared_ptr<Link>& link : Links()) {
        link->closing = true;
        std::lock_guard<std::mutex> hold(link->writeLock);
        if (link->socket != INVALID_SOCKET) shutdown(link->socket, SD_BOTH);
    }
}

void CSimServer::DropOn(int function) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_dropOn.insert(function);
}

void CSimServer::SetDelay(int function, int delayMs) {
    std::lock_guard<std::mutex> hold(m_lock);
    // A delay of zero or less removes the override, so the scripted delay applies again.
    if (delayMs > 0) {
        m_delays[function] = delayMs;
    } else {
        m_delays.erase(function);
    }
}

void CSimServer::Mute(int function, bool muted) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (muted) {
        m_muted.insert(function);
    } else {
        m_muted.erase(function);
    }
}

void CSimServer::SetRefuseRegister(bool refuse) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_refuseRegister = refuse;
}

// Goes to every link, registered or not, with no framing added.
void CSimServer::SendRaw(const std::string& bytes) {
    for (const std::shared_ptr<Link>& link : Links()) {
        Log(*link, "raw " + std::to_string(bytes.size()) + " bytes");
        Write(*link, bytes);
    }
}

}  // namespace middlewaresim
