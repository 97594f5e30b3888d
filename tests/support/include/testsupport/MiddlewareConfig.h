// The middleware address in a shell program folder's configuration. The built configuration names
// a fixed port on this machine, which anything else running here (a simulator started by hand or
// by another test run) may be serving: a shell run by a test would then log in, take its pushes
// and perhaps stop on an upgrade question. Tests that want no middleware give it a refused port.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A port on 127.0.0.1 held bound and never listening while the object lives: every connection to
// it is refused at once, and no other program can take it meanwhile.
class RefusingAddress {
public:
    RefusingAddress();
    ~RefusingAddress();
    RefusingAddress(const RefusingAddress&) = delete;
    RefusingAddress& operator=(const RefusingAddress&) = delete;

    bool Valid() const { return m_port != 0; }
    int Port() const { return m_port; }
    // "127.0.0.1:port", as the configuration lists servers.
    std::string Servers() const;

private:
    bool m_winsock = false;
    std::uintptr_t m_socket;  // a SOCKET (kept out of this header: windows.h may come first)
    int m_port = 0;
};

// Writes (packed, as the shell reads it) "config\config.xml.data" into the program folder (with
// its trailing "\"), naming those servers. TRUE when the packer succeeded.
bool WriteMiddlewareConfig(const std::string& programFolder, const std::string& servers);

}  // namespace testsupport
