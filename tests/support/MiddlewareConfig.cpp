/*
 * Writes a packed middleware configuration naming given servers, and holds a loopback port that
 * refuses connections. RefusingAddress binds a TCP socket without listening, so connecting to
 * Servers() is refused while the port stays reserved.
 */
#include <winsock2.h>

#include "testsupport/MiddlewareConfig.h"

#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"

namespace testsupport {

namespace {

const DWORD kPackWaitMs = 30000;

}  // namespace

RefusingAddress::RefusingAddress() : m_socket(INVALID_SOCKET) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    m_winsock = true;
    SOCKET held = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (held == INVALID_SOCKET) return;
    m_socket = held;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    int length = sizeof address;
    if (bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(held, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    // Port 0 let the system pick one; getsockname reads back which.
    m_port = ntohs(address.sin_port);
}

RefusingAddress::~RefusingAddress() {
    if (m_socket != INVALID_SOCKET) closesocket(static_cast<SOCKET>(m_socket));
    // WSACleanup only balances a WSAStartup that succeeded.
    if (m_winsock) WSACleanup();
}

std::string RefusingAddress::Servers() const { return "127.0.0.1:" + std::to_string(m_port); }

bool WriteMiddlewareConfig(const std::string& programFolder, const std::string& servers) {
    CreateDirectoryA((programFolder + "config").c_str(), nullptr);
    const std::string plain = programFolder + "config\\config.xml";
    WriteWholeFile(plain,
                   "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KZPQ_NETWORK\"><params index=\"K9JR\">"
                   "<servers>" + servers + "</servers></params></block>\n");
    ChildProcess pack(ProgramFolder() + "SqueezelPack.exe", "\"" + plain + "\" \"" + plain + ".data\"");
    DWORD code = 1;
    // Success needs the packer to exit within 30 seconds with code 0; code starts at 1 so no
    // result reads as failure.
    const bool packed = pack.WaitForExit(kPackWaitMs, &code) && code == 0;
    // The plain file is deleted either way, leaving only the packed .data file.
    DeleteFileA(plain.c_str());
    return packed;
}

}  // namespace testsupport
