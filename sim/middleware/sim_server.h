// CSimServer: the listening socket on 127.0.0.1 and one thread per client link. Requests are
// answered through the handler table; the switches set by commands (drops, delays, muted
// functions, refused registrations, pushes, raw bytes) act here, the same for every function.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "request_log.h"
#include "scenario.h"
#include "wire_frame.h"

namespace middlewaresim {

class CSimServer {
public:
    CSimServer(const Scenario& scenario, CRequestLog& log) : m_scenario(scenario), m_log(log) {}
    CSimServer(const CSimServer&) = delete;
    CSimServer& operator=(const CSimServer&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port); false when it cannot.
    bool Listen(int port);
    int Port() const { return m_port; }
    // Accepts links on a thread of its own until the process ends.
    void Start();

    // Sends the scenario's push of that name to every registered link; false when unknown.
    bool Push(const std::string& name);
    // Closes every link now.
    void DropAll();
    // The next request of the function closes its link without an answer.
    void DropOn(int function);
    // Answers of the function (0: registration) wait this long; 0 ends the delay.
    void SetDelay(int function, int delayMs);
    // Requests of a muted function get no answer.
    void Mute(int function, bool muted);
    void SetRefuseRegister(bool refuse);
    // Writes the bytes to every link as they are.
    void SendRaw(const std::string& bytes);

private:
    struct Link {
        int id = 0;
        SOCKET socket = INVALID_SOCKET;
        std::mutex writeLock;
        std::atomic<bool> registered{false};
        std::atomic<bool> closing{false};  // dropped: its thread ends the link
    };

    std::vector<std::shared_ptr<Link>> Links();
    void AcceptLinks();
    void ServeLink(std::shared_ptr<Link> link);
    // False when the link is to close.
    bool HandleFrame(Link& link, const k9wire::Frame& frame);
    bool HandleRegister(Link& link, const k9wire::Frame& frame);
    bool HandleRequestFrame(Link& link, const k9wire::Frame& frame);
    bool Write(Link& link, const std::string& bytes);
    int DelayOf(int function, int scripted);
    void Log(const Link& link, const std::string& text);

    const Scenario& m_scenario;
    CRequestLog& m_log;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;

    std::mutex m_lock;  // guards the links and the switches
    std::map<int, std::shared_ptr<Link>> m_links;
    int m_lastLinkId = 0;
    std::set<int> m_dropOn;
    std::set<int> m_muted;
    std::map<int, int> m_delays;
    bool m_refuseRegister = false;
};

}  // namespace middlewaresim
