/*
 * Timing and baseline helpers for the benchmarks: a performance-counter clock with a conversion to
 * seconds, a repeatable byte pattern, and a plain loopback TCP copy into a file as the reference
 * speed. CopyOverLoopback sends from a second thread and times the receiving side, from accept to
 * the closed file.
 */
#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include <testsupport/ScratchFolder.h>

namespace benchsupport {

// Ticks divided by the counter's frequency: 30,000,000 ticks at 10,000,000 per second give 3.0.
double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

std::string Pattern(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return bytes;
}

double CopyOverLoopback(const std::string& bytes) {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    // Port 0 in the zeroed address lets the system pick one; getsockname reads it back into
    // address, which the sender connects to.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || listen(listener, 1) != 0) {
        closesocket(listener);
        return -1;
    }
    std::thread sender([&] {
        SOCKET out = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (connect(out, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            for (size_t at = 0; at < bytes.size();) {
                int sent = send(out, bytes.data() + at, static_cast<int>(std::min<size_t>(65536, bytes.size() - at)), 0);
                if (sent <= 0) break;
                at += static_cast<size_t>(sent);
            }
        }
        // Closing ends the stream, so recv returns 0 and the receive loop stops.
        closesocket(out);
    });
    testsupport::ScratchFolder local("bench-copy");
    LARGE_INTEGER start = Now();
    SOCKET in = accept(listener, nullptr, nullptr);
    FILE* file = std::fopen((local.Path() + "big.bin").c_str(), "wb");
    static char buffer[65536];
    size_t received = 0;
    for (int got; file && (got = recv(in, buffer, sizeof buffer, 0)) > 0;) {
        std::fwrite(buffer, 1, static_cast<size_t>(got), file);
        received += static_cast<size_t>(got);
    }
    if (file) std::fclose(file);
    // Taken after fclose, so writing the file out is in the time.
    LARGE_INTEGER stop = Now();
    sender.join();
    closesocket(in);
    closesocket(listener);
    return received == bytes.size() ? Seconds(start, stop) : -1;
}

}  // namespace benchsupport
