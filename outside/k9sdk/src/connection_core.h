// CConnectionCore: what one connection does inside. It owns the link to the server and two
// threads for as long as the connection lives: the callback thread, which reads frames and
// makes every callback, and the writer thread, which sends queued frames, so that a send never
// waits on the socket: it sends only what the socket takes at once and queues the rest.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "k9sdk.h"
#include "server_list.h"
#include "slim_lock.h"
#include "wire_frame.h"

namespace k9sdk {

class CK9UnPacker;

struct ConnectionSettings {
    std::vector<ServerAddress> servers;
    std::string loginName;
    size_t sendQueueLimit = 0;
};

class CConnectionCore : public std::enable_shared_from_this<CConnectionCore> {
public:
    // owner is the object handed to callbacks; it must outlive every callback (Shutdown).
    CConnectionCore(IK9Connection* owner, const ConnectionSettings& settings);
    ~CConnectionCore();
    CConnectionCore(const CConnectionCore&) = delete;
    CConnectionCore& operator=(const CConnectionCore&) = delete;

    // Starts the two threads; false when they cannot start.
    bool Start();
    // Ends the link and the threads; no callback starts afterwards. Called once by the owner.
    void Shutdown();

    void SetCallback(CCallbackInterface* callback, bool answersToBizEx);
    int Connect(unsigned int timeoutMs);
    int Close();
    const char* CurrentServer(int* port);
    int Status() const { return m_status.load(); }
    const char* ErrorText(int errorCode);
    // forReceive: the answer waits for Receive instead of going to the callback.
    int Send(int function, IK9Packer* packer, bool forReceive);
    int Receive(int sendHandle, void** result, unsigned int timeoutMs);

private:
    // An answer or push as the callback or Receive hands it out.
    struct Delivery {
        int function = 0;
        int handle = 0;
        int result = 0;
        int packetType = K9_PACKET_ANSWER;
        CK9UnPacker* unpacker = nullptr;  // one reference, for results 0 and 1
        std::string text;                 // for result 2
        void Clear();
    };
    struct QueuedFrame {
        int link;
        std::string bytes;
    };

    void CallbackThread();
    void WriterThread();
    // Sends a request frame of the current link, or queues what the socket does not take at once.
    void SendOrQueue(int linkId, std::string frame);
    // Reads and handles frames until the link fails or is shut down.
    void ReadLink(SOCKET link, int linkId);
    // False when the frame breaks the protocol and the link must close.
    // The frame's body may be taken.
    bool HandleFrame(k9wire::Frame& frame, SOCKET link, int linkId);
    // Takes the link down after its reader stopped; the caller holds the lock.
    void EndLink(std::unique_lock<SlimMutex>& lock, SOCKET link, int linkId);
    // Gives the current link up; the callback thread finishes it. The caller holds the lock.
    void ShutLink();
    bool OnCallbackThread() const;
    void Deliver(Delivery& delivery);
    CCallbackInterface* CurrentCallback(bool* answersToBizEx);

    IK9Connection* const m_owner;
    const ConnectionSettings m_settings;

    std::timed_mutex m_connectLock;  // one Connect at a time
    SlimMutex m_lock;               // guards everything below
    SlimCondition m_changed;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_linkClosing{false};  // the current link is being given up
    CCallbackInterface* m_callback = nullptr;
    bool m_answersToBizEx = true;
    SOCKET m_socket = INVALID_SOCKET;
    int m_linkId = 0;
    bool m_linkTaken = false;  // the callback thread reads the current link
    int m_linkClosedByOwner = 0;
    bool m_registerRefused = false;
    std::string m_refusalText;
    size_t m_serverIndex = 0;
    std::deque<QueuedFrame> m_queue;
    bool m_writerBusy = false;
    int m_lastHandle = 0;
    std::set<int> m_awaited;
    std::map<int, Delivery> m_answers;          // fetched by Receive
    std::map<DWORD, Delivery> m_handedOut;      // last Receive result of each thread
    std::atomic<int> m_status{0};

    std::thread m_callbackThread;
    std::thread m_writerThread;
    std::atomic<DWORD> m_callbackThreadId{0};
};

}  // namespace k9sdk
