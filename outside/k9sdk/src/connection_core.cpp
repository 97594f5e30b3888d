/*
 * Runs one connection. Connect tries servers in turn, starting from the last one that worked. It
 * opens a socket, queues a register frame, and waits for the callback thread to see the
 * registration answer. The callback thread takes each new link, reads its frames, and either files
 * answers for Receive (handles in m_awaited) or passes them to the callback; when reading stops,
 * EndLink closes the socket and turns each awaited handle into a link-lost answer. Requests leave
 * from the caller's thread when nothing is queued, otherwise from the writer thread. Shared state
 * sits under m_lock, m_changed is notified on each change, and m_linkId tags frames so that those
 * of an older link are dropped.
 */
#include "connection_core.h"

#include <limits.h>

#include <chrono>

#include "call_log.h"
#include "link_socket.h"
#include "unpacker_object.h"
#include "wire_socket.h"

namespace k9sdk {

namespace {

// Used when the settings give a limit of 0.
const size_t kDefaultSendQueueLimit = 10000;
// Large enough that a file chunk's answer arrives in one or two reads: every read of a
// non-blocking socket is a round through the system.
const size_t kReadChunk = 1024 * 1024;

std::chrono::milliseconds Millis(DWORD ms) { return std::chrono::milliseconds(ms); }

// Time left of a limit that began at start.
DWORD TimeLeft(DWORD start, DWORD limit) {
    DWORD elapsed = GetTickCount() - start;
    // Clamps at zero: start 100, limit 500, now 700 gives elapsed 600 and 0 left.
    return elapsed >= limit ? 0 : limit - elapsed;
}

// The text of a body up to its first zero byte.
std::string BodyText(const std::string& body) { return std::string(body.c_str()); }

}  // namespace

void CConnectionCore::Delivery::Clear() {
    // Gives up the one reference a delivery holds.
    if (unpacker) unpacker->Release();
    unpacker = nullptr;
    text.clear();
}

CConnectionCore::CConnectionCore(IK9Connection* owner, const ConnectionSettings& settings)
    : m_owner(owner), m_settings(settings) {}

CConnectionCore::~CConnectionCore() {
    // Answers never fetched and each thread's last Receive result still hold unpacker references.
    for (auto& answer : m_answers) answer.second.Clear();
    for (auto& handed : m_handedOut) handed.second.Clear();
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
}

bool CConnectionCore::Start() {
    // Each thread holds a shared_ptr, so the core lives as long as either thread runs.
    std::shared_ptr<CConnectionCore> self = shared_from_this();
    try {
        m_callbackThread = std::thread([self] { self->CallbackThread(); });
        m_writerThread = std::thread([self] { self->WriterThread(); });
    } catch (...) {
        // If the second thread cannot start, Shutdown stops and joins the first.
        Shutdown();
        return false;
    }
    return true;
}

void CConnectionCore::Shutdown() {
    {
        std::lock_guard<SlimMutex> hold(m_lock);
        m_stopping = true;
        // m_stopping is set before the notify, so every wait predicate sees it on waking.
        ShutLink();
        m_changed.notify_all();
    }
    if (m_writerThread.joinable()) m_writerThread.join();
    if (m_callbackThread.joinable()) {
        // The last reference may go inside a callback: the thread then ends by itself after it.
        if (OnCallbackThread()) {
            m_callbackThread.detach();
        } else {
            m_callbackThread.join();
        }
    }
}

bool CConnectionCore::OnCallbackThread() const {
    return GetCurrentThreadId() == m_callbackThreadId.load();
}

void CConnectionCore::SetCallback(CCallbackInterface* callback, bool answersToBizEx) {
    std::lock_guard<SlimMutex> hold(m_lock);
    m_callback = callback;
    m_answersToBizEx = answersToBizEx;
}

CCallbackInterface* CConnectionCore::CurrentCallback(bool* answersToBizEx) {
    std::lock_guard<SlimMutex> hold(m_lock);
    if (answersToBizEx) *answersToBizEx = m_answersToBizEx;
    // Returns null once stopping, so no callback starts after Shutdown.
    return m_stopping ? nullptr : m_callback;
}

void CConnectionCore::ShutLink() {
    // Reader and writer loops test m_linkClosing; shutdown makes a pending socket call on the link
    // return.
    m_linkClosing = true;
    if (m_socket != INVALID_SOCKET) shutdown(m_socket, SD_BOTH);
}

int CConnectionCore::Connect(unsigned int timeoutMs) {
    DWORD start = GetTickCount();
    // Only one Connect runs at a time; adopt_lock hands the already-taken lock to the guard for
    // release.
    if (!m_connectLock.try_lock_for(Millis(timeoutMs))) return K9_ERR_REGISTER_TIMEOUT;
    std::lock_guard<std::timed_mutex> connecting(m_connectLock, std::adopt_lock);
    {
        std::unique_lock<SlimMutex> lock(m_lock);
        if (m_stopping) return K9_ERR_CLOSED;
        if (m_status & K9_STATUS_REGISTERED) return 0;
        // A link given up by an earlier attempt may still be ending on the callback thread.
        m_changed.wait_for(lock, Millis(TimeLeft(start, timeoutMs)),
                           [this] { return m_stopping || m_socket == INVALID_SOCKET; });
        if (m_stopping) return K9_ERR_CLOSED;
        // The wait ran out while an earlier link was still ending.
        if (m_socket != INVALID_SOCKET) return K9_ERR_REGISTER_TIMEOUT;
    }
    const std::vector<ServerAddress>& servers = m_settings.servers;
    if (servers.empty()) return K9_ERR_NO_SERVER;
    if (!StartWinsock()) return K9_ERR_CONNECT_FAILED;

    SOCKET link = INVALID_SOCKET;
    size_t index = 0;
    size_t first;
    {
        std::lock_guard<SlimMutex> hold(m_lock);
        first = m_serverIndex;
    }
    for (size_t tried = 0; tried < servers.size() && link == INVALID_SOCKET; ++tried) {
        // Example: with first = 2 and three servers, the tries go to 2, 0 and 1.
        index = (first + tried) % servers.size();
        DWORD left = TimeLeft(start, timeoutMs);
        // Each try gets at least 1 ms even when the budget is spent, and the loop stops once no
        // time is left.
        link = ConnectWithin(servers[index], left ? left : 1);
        if (!TimeLeft(start, timeoutMs)) break;
    }
    if (link == INVALID_SOCKET) return K9_ERR_CONNECT_FAILED;

    std::unique_lock<SlimMutex> lock(m_lock);
    if (m_stopping) {
        closesocket(link);
        return K9_ERR_CLOSED;
    }
    // The next Connect and CurrentServer start from the server that answered.
    m_serverIndex = index;
    m_socket = link;
    // A new id makes queued frames and pending sends of the old link stale.
    int linkId = ++m_linkId;
    m_linkTaken = false;
    m_linkClosing = false;
    m_registerRefused = false;
    m_refusalText.clear();
    m_queue.clear();
    m_status = K9_STATUS_CONNECTED;
    // The register frame goes first in the emptied queue, for the writer thread to send.
    m_queue.push_back(QueuedFrame{linkId, k9wire::EncodeFrame(k9wire::kRegister, 0, 0, 0,
                                                              m_settings.loginName.data(),
                                                              m_settings.loginName.size())});
    m_changed.notify_all();
    // The callback thread cannot wait for itself: OnRegister will tell.
    if (OnCallbackThread()) return K9_ERR_NOT_READY;

    m_changed.wait_for(lock, Millis(TimeLeft(start, timeoutMs)), [&] {
        return m_stopping || m_socket != link || m_registerRefused ||
               (m_status & K9_STATUS_REGISTERED);
    });
    // Success only if this same link, not a later one, reached the registered state.
    if (!m_stopping && m_socket == link && (m_status & K9_STATUS_REGISTERED)) return 0;
    int error = K9_ERR_REGISTER_TIMEOUT;
    if (m_stopping) {
        error = K9_ERR_CLOSED;
    } else if (m_registerRefused) {
        error = K9_ERR_REGISTER_REFUSED;
    } else if (m_socket != link) {
        error = K9_ERR_LINK_LOST;
    }
    // A failed attempt gives the link up, and the callback thread then ends it.
    if (m_socket == link) ShutLink();
    return error;
}

int CConnectionCore::Close() {
    std::unique_lock<SlimMutex> lock(m_lock);
    if (m_socket == INVALID_SOCKET) return 0;
    // Marks this link as closed by the owner, so the callback thread does not report OnClose for
    // it.
    m_linkClosedByOwner = m_linkId;
    ShutLink();
    if (!OnCallbackThread()) {
        // Waits up to 5 s for EndLink to clear the socket; on the callback thread that wait could
        // never end.
        m_changed.wait_for(lock, Millis(5000), [this] { return m_socket == INVALID_SOCKET; });
    }
    return 0;
}

const char* CConnectionCore::CurrentServer(int* port) {
    std::lock_guard<SlimMutex> hold(m_lock);
    if (m_settings.servers.empty()) {
        if (port) *port = 0;
        return "";
    }
    const ServerAddress& server = m_settings.servers[m_serverIndex];
    if (port) *port = server.port;
    return server.host.c_str();
}

const char* CConnectionCore::ErrorText(int errorCode) {
    switch (errorCode) {
    case 0: return "成功";
    case K9_ERR_NOT_READY: return "连接未注册，不能发送";
    case K9_ERR_CONNECT_FAILED: return "无法连接服务器";
    case K9_ERR_REGISTER_TIMEOUT: return "注册超时";
    case K9_ERR_REGISTER_REFUSED: {
        std::lock_guard<SlimMutex> hold(m_lock);
        // The returned text stays valid until the next Connect clears it or a new refusal replaces
        // it.
        return m_refusalText.empty() ? "服务器拒绝注册" : m_refusalText.c_str();
    }
    case K9_ERR_TIMEOUT: return "等待应答超时";
    case K9_ERR_BAD_PACK: return "打包数据无效";
    case K9_ERR_QUEUE_FULL: return "发送队列已满";
    case K9_ERR_NO_SERVER: return "未配置服务器地址";
    case K9_ERR_LINK_LOST: return "连接已断开";
    case K9_ERR_BAD_ARGUMENT: return "参数错误";
    case K9_ERR_UNKNOWN_HANDLE: return "未知的发送句柄";
    case K9_ERR_CLOSED: return "连接已释放";
    default: return "未知错误";
    }
}

int CConnectionCore::Send(int function, IK9Packer* packer, bool forReceive) {
    if (!packer) return K9_ERR_BAD_ARGUMENT;
    const void* bytes = packer->GetPackBuf();
    int length = packer->GetPackLen();
    if (!bytes || length <= 0) return K9_ERR_BAD_PACK;
    // A pack the server could not read is refused here rather than on the far side.
    CK9UnPacker* check = CK9UnPacker::Open(bytes, length);
    if (!check) return K9_ERR_BAD_PACK;
    // The unpacker serves only as a check; taking and dropping a reference lets it go.
    check->AddRef();
    check->Release();
    std::string frame;
    int handle;
    int linkId;
    {
        std::lock_guard<SlimMutex> hold(m_lock);
        if (m_stopping) return K9_ERR_CLOSED;
        if (!(m_status & K9_STATUS_REGISTERED)) return K9_ERR_NOT_READY;
        // A limit of 0 in the settings means 10000 queued frames.
        size_t limit = m_settings.sendQueueLimit ? m_settings.sendQueueLimit : kDefaultSendQueueLimit;
        if (m_queue.size() >= limit) return K9_ERR_QUEUE_FULL;
        // Handles wrap from INT_MAX back to 1, so they stay positive and apart from the negative
        // error codes.
        if (m_lastHandle == INT_MAX) m_lastHandle = 0;
        handle = ++m_lastHandle;
        frame = k9wire::EncodeFrame(k9wire::kRequest, function, handle, 0, bytes, length);
        linkId = m_linkId;
        // The handle is awaited before the frame is sent, so even a quick answer is filed for
        // Receive rather than given to the callback.
        if (forReceive) m_awaited.insert(handle);
    }
    // Sent outside the lock; linkId lets SendOrQueue drop the frame if the link changed meanwhile.
    SendOrQueue(linkId, std::move(frame));
    RecordFrequentCall("send function=" + std::to_string(function) + " handle=" + std::to_string(handle));
    return handle;
}

int CConnectionCore::Receive(int sendHandle, void** result, unsigned int timeoutMs) {
    if (!result) return K9_ERR_BAD_ARGUMENT;
    *result = nullptr;
    // The thread's last result is done with once it asks again: freed here, while the answer is
    // still on its way, rather than after it has come.
    Delivery previous;
    {
        std::lock_guard<SlimMutex> hold(m_lock);
        auto last = m_handedOut.find(GetCurrentThreadId());
        if (last != m_handedOut.end()) {
            previous = last->second;
            m_handedOut.erase(last);
        }
    }
    // Released outside the lock, since Release may destroy the unpacker.
    previous.Clear();
    std::unique_lock<SlimMutex> lock(m_lock);
    // Neither answered nor awaited: sent without forReceive, already received, or never issued.
    if (!m_answers.count(sendHandle) && !m_awaited.count(sendHandle)) return K9_ERR_UNKNOWN_HANDLE;
    m_changed.wait_for(lock, Millis(timeoutMs),
                       [&] { return m_stopping || m_answers.count(sendHandle) != 0; });
    auto found = m_answers.find(sendHandle);
    // On timeout the handle stays awaited, so a later Receive can still collect the answer.
    if (found == m_answers.end()) return m_stopping ? K9_ERR_CLOSED : K9_ERR_TIMEOUT;
    Delivery answer = found->second;
    m_answers.erase(found);
    // A lost link leaves its error in place of the answer.
    if (answer.result < 0) return answer.result;
    // The result stays here per thread until that thread's next Receive, which keeps the returned
    // pointer valid.
    Delivery& kept = m_handedOut[GetCurrentThreadId()];
    kept = answer;
    if (kept.result == K9_RESULT_ERROR_TEXT) {
        *result = const_cast<char*>(kept.text.c_str());
    } else {
        *result = static_cast<IK9UnPacker*>(kept.unpacker);
    }
    return kept.result;
}

void CConnectionCore::SendOrQueue(int linkId, std::string frame) {
    std::unique_lock<SlimMutex> lock(m_lock);
    // A link lost since the request was numbered takes its requests with it.
    if (linkId != m_linkId) return;
    // With nothing ahead of it, a request goes out from the caller's thread as far as the socket
    // takes it without waiting: handing every request to the writer thread cost a thread switch
    // on each round trip. What the socket does not take waits for the writer, first in line.
    if (!m_queue.empty() || m_writerBusy || m_socket == INVALID_SOCKET || m_linkClosing) {
        m_queue.push_back(QueuedFrame{linkId, std::move(frame)});
        m_changed.notify_all();
        return;
    }
    SOCKET link = m_socket;
    m_writerBusy = true;
    lock.unlock();
    // May take only part of the frame, or nothing; a negative value means the send failed.
    int written = k9wire::SendWithoutWaiting(link, frame.data(), frame.size());
    lock.lock();
    m_writerBusy = false;
    m_changed.notify_all();
    if (written < 0) {
        // A failed send gives up the link, but only if it is still the current one.
        if (m_socket == link) ShutLink();
        return;
    }
    size_t sent = static_cast<size_t>(written);
    // When the link changed during the send, the unsent rest is dropped with that link.
    if (sent == frame.size() || m_socket != link || m_linkId != linkId) return;
    // Requests queued meanwhile go after the rest of this one.
    m_queue.push_front(QueuedFrame{linkId, frame.substr(sent)});
    m_changed.notify_all();
}

void CConnectionCore::CallbackThread() {
    // Set first, so OnCallbackThread is true inside every callback made from this thread.
    m_callbackThreadId = GetCurrentThreadId();
    std::unique_lock<SlimMutex> lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [this] {
            // Wakes for a link not yet being read.
            return m_stopping || (m_socket != INVALID_SOCKET && !m_linkTaken);
        });
        if (m_stopping) break;
        SOCKET link = m_socket;
        int linkId = m_linkId;
        m_linkTaken = true;
        lock.unlock();

        // Callbacks run without m_lock held, so they may call back into this object.
        if (CCallbackInterface* callback = CurrentCallback(nullptr)) callback->OnConnect(m_owner);
        ReadLink(link, linkId);

        lock.lock();
        // Judged before EndLink: a link counts as lost only when neither Close nor Shutdown ended
        // it.
        bool lost = m_linkClosedByOwner != linkId && !m_stopping;
        EndLink(lock, link, linkId);
        lock.unlock();
        RecordCall("link closed" + std::string(lost ? " by the server or the network" : ""));
        if (lost) {
            if (CCallbackInterface* callback = CurrentCallback(nullptr)) callback->OnClose(m_owner);
        }
        lock.lock();
    }
    // After the loop a link may still be open; the writer must leave its send before the socket
    // closes.
    if (m_socket != INVALID_SOCKET) {
        ShutLink();
        m_changed.wait(lock, [this] { return !m_writerBusy; });
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
    m_status = 0;
}

void CConnectionCore::ReadLink(SOCKET link, int linkId) {
    k9wire::FrameReader reader;
    k9wire::LinkReceiver receiver(link);
    k9wire::Frame frame;
    for (;;) {
        int received = receiver.ReceiveSome(reader.Room(kReadChunk), static_cast<int>(kReadChunk), m_linkClosing);
        if (received <= 0) return;
        reader.Commit(static_cast<size_t>(received));
        for (;;) {
            // Stops handling frames as soon as the link is given up, even when more are buffered.
            if (m_linkClosing) return;
            k9wire::FrameReader::Outcome outcome = reader.Next(&frame);
            if (outcome == k9wire::FrameReader::kNeedMore) break;
            // A frame HandleFrame rejects is logged and ends the link, just like unreadable data.
            if (outcome == k9wire::FrameReader::kMalformed || !HandleFrame(frame, link, linkId)) {
                RecordCall("malformed data from the server");
                return;
            }
        }
    }
}

bool CConnectionCore::HandleFrame(k9wire::Frame& frame, SOCKET link, int) {
    if (frame.kind == k9wire::kRegistered) {
        std::unique_lock<SlimMutex> lock(m_lock);
        // A registration answer from an older link, or one arriving after the link was given up,
        // ends the read.
        if (m_socket != link || m_linkClosing) return false;
        if (frame.result != 0) {
            m_registerRefused = true;
            // Returning false closes the link, and Connect reports the refusal with this text.
            m_refusalText = BodyText(frame.body);
            m_changed.notify_all();
            return false;
        }
        // A repeated registration answer changes nothing.
        if (m_status & K9_STATUS_REGISTERED) return true;
        m_status = K9_STATUS_CONNECTED | K9_STATUS_REGISTERED;
        m_changed.notify_all();
        lock.unlock();
        if (CCallbackInterface* callback = CurrentCallback(nullptr)) callback->OnRegister(m_owner);
        return true;
    }
    if (frame.kind != k9wire::kAnswer && frame.kind != k9wire::kPush) return false;
    // Answers or pushes before registration break the protocol.
    if (!(m_status & K9_STATUS_REGISTERED)) return false;
    // Results must lie in the range from K9_RESULT_OK to K9_RESULT_ERROR_TEXT.
    if (frame.result < K9_RESULT_OK || frame.result > K9_RESULT_ERROR_TEXT) return false;

    Delivery delivery;
    delivery.function = frame.function;
    delivery.result = frame.result;
    delivery.packetType = frame.kind == k9wire::kPush ? K9_PACKET_PUSH : K9_PACKET_ANSWER;
    delivery.handle = frame.kind == k9wire::kPush ? 0 : frame.handle;
    if (frame.result == K9_RESULT_ERROR_TEXT) {
        delivery.text = BodyText(frame.body);
    } else {
        delivery.unpacker = CK9UnPacker::Open(std::move(frame.body));
        if (!delivery.unpacker) return false;
        // The delivery owns exactly one reference to the unpacker.
        delivery.unpacker->AddRef();
    }
    if (frame.kind == k9wire::kAnswer) {
        std::lock_guard<SlimMutex> hold(m_lock);
        // erase returns 1 only for awaited handles; any other answer falls through to the
        // callback.
        if (m_awaited.erase(frame.handle)) {
            m_answers[frame.handle] = delivery;
            m_changed.notify_all();
            return true;
        }
    }
    Deliver(delivery);
    // The reference is dropped once the callback returns, so a callback can use the payload only
    // during the call.
    delivery.Clear();
    return true;
}

void CConnectionCore::Deliver(Delivery& delivery) {
    bool answersToBizEx = true;
    CCallbackInterface* callback = CurrentCallback(&answersToBizEx);
    if (!callback) return;
    void* payload = delivery.result == K9_RESULT_ERROR_TEXT
                        ? static_cast<void*>(const_cast<char*>(delivery.text.c_str()))
                        : static_cast<void*>(static_cast<IK9UnPacker*>(delivery.unpacker));
    if (answersToBizEx) {
        K9_BIZ_HEAD head = {delivery.function, delivery.packetType, delivery.handle,
                            delivery.result};
        // The head carries the function, packet type, handle and result, in the field order of
        // K9_BIZ_HEAD.
        callback->OnReceivedBizEx(m_owner, delivery.handle, &head, payload, delivery.result);
    } else {
        callback->OnReceivedBiz(m_owner, delivery.handle, payload, delivery.result);
    }
}

void CConnectionCore::EndLink(std::unique_lock<SlimMutex>& lock, SOCKET link, int) {
    // Set first, so the writer's SendWhole and SendOrQueue stop using this link.
    m_linkClosing = true;
    m_status = 0;
    // The socket is cleared only if a newer link has not already replaced it.
    if (m_socket == link) m_socket = INVALID_SOCKET;
    m_linkTaken = false;
    m_queue.clear();
    // Requests waiting for ReceiveBiz learn that their answers will not come.
    for (int handle : m_awaited) {
        Delivery lostAnswer;
        lostAnswer.handle = handle;
        lostAnswer.result = K9_ERR_LINK_LOST;
        m_answers[handle] = lostAnswer;
    }
    m_awaited.clear();
    shutdown(link, SD_BOTH);
    // The writer may still be inside a send on this socket.
    m_changed.wait(lock, [this] { return !m_writerBusy; });
    closesocket(link);
    // Wakes Connect and Close, which wait for the socket to become INVALID_SOCKET.
    m_changed.notify_all();
}

void CConnectionCore::WriterThread() {
    std::unique_lock<SlimMutex> lock(m_lock);
    for (;;) {
        // A request going out from its caller's thread (SendOrQueue) keeps the writer waiting.
        m_changed.wait(lock, [this] {
            return m_stopping || (!m_queue.empty() && m_socket != INVALID_SOCKET && !m_writerBusy);
        });
        if (m_stopping) break;
        QueuedFrame frame = std::move(m_queue.front());
        m_queue.pop_front();
        // A frame from an earlier link is dropped without being sent.
        if (frame.link != m_linkId) continue;
        SOCKET link = m_socket;
        m_writerBusy = true;
        lock.unlock();
        bool sent = k9wire::SendWhole(link, frame.bytes, m_linkClosing);
        lock.lock();
        m_writerBusy = false;
        // A failed send gives up the link, but only if it is still the current one.
        if (!sent && m_socket == link) ShutLink();
        m_changed.notify_all();
    }
    // Clears the busy flag on exit, so waits for !m_writerBusy in EndLink and CallbackThread can
    // end.
    m_writerBusy = false;
    m_changed.notify_all();
}

}  // namespace k9sdk
