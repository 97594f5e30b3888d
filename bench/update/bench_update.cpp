// The update client's speed, each against its reference in the same run:
//  - CRC-32 of a 64 MB file through CFileCRC32 against zlib's crc32 over the same file read the
//    same way (goal: within 1.5 times zlib's time);
//  - a 64 MB update file downloaded from the update simulator through the client's transfer
//    handle against the same bytes over a plain loopback socket into a file (goal: at least 0.5).
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "Connection.h"
#include "bench_support.h"
#include "update/FileCRC32.h"
#include "update_sim.h"

using benchsupport::Now;
using benchsupport::Seconds;

namespace {

const size_t kFileBytes = 64u * 1024u * 1024u;

// zlib's crc32 over the file, read in blocks as the client reads it.
unsigned long ZlibFileCrc(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    std::vector<unsigned char> block(256 * 1024);
    unsigned long crc = crc32(0L, Z_NULL, 0);
    size_t read;
    while ((read = std::fread(block.data(), 1, block.size(), file)) > 0)
        crc = crc32(crc, block.data(), static_cast<uInt>(read));
    std::fclose(file);
    return crc;
}

template <typename Run>
double BestOfThree(Run run) {
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        LARGE_INTEGER start = Now();
        run();
        double seconds = Seconds(start, Now());
        if (seconds < best) best = seconds;
    }
    return best;
}

}  // namespace

int main() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    const double megabytes = double(kFileBytes) / (1024.0 * 1024.0);
    std::string bytes = benchsupport::Pattern(kFileBytes);

    testsupport::ScratchFolder scratch("bench-update");
    std::string path = scratch.Path() + "big.bin";
    testsupport::WriteWholeFile(path, bytes);
    CFileCRC32 checksum;
    unsigned ours = 0;
    unsigned long theirs = 0;
    double oursSeconds = BestOfThree([&] { ours = checksum.GetFileCRC32(path.c_str()); });
    double zlibSeconds = BestOfThree([&] { theirs = ZlibFileCrc(path); });
    if (ours != theirs) {
        std::printf("CRC-32 differs: %08X against zlib's %08lX\n", ours, theirs);
        return 1;
    }
    std::printf("CRC-32 of 64 MB, update client: %8.1f MB/s\n", megabytes / oursSeconds);
    std::printf("CRC-32 of 64 MB, zlib crc32:    %8.1f MB/s\n", megabytes / zlibSeconds);
    std::printf("ratio (client time / zlib time): %.2f (goal: at most 1.5)\n", oursSeconds / zlibSeconds);

    testsupport::ScratchFolder server("bench-update-sim");
    testsupport::WriteWholeFile(server.MakeFolder("served") + "big.bin", bytes);
    // The two take turns and each keeps its best round, so that a busy moment on the machine
    // does not land on one side only.
    double clientSeconds = -1;
    double socketSeconds = -1;
    {
        updatesim::CUpdateSim sim(server.Path(), "server a\n");
        std::string target = scratch.Path() + "got.bin";
        for (int round = 0; sim.Running() && round < 3; ++round) {
            CConnection connection;
            LARGE_INTEGER start = Now();
            bool ok =
                connection.Transfer("127.0.0.1/big.bin", sim.Port("a"), 600, CConnection::kNoByteBound, target.c_str());
            LARGE_INTEGER stop = Now();
            WIN32_FILE_ATTRIBUTE_DATA data = {};
            GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &data);
            double clientRound = ok && data.nFileSizeLow == kFileBytes ? Seconds(start, stop) : -1;
            double socketRound = benchsupport::CopyOverLoopback(bytes);
            if (clientRound > 0 && (clientSeconds < 0 || clientRound < clientSeconds)) clientSeconds = clientRound;
            if (socketRound > 0 && (socketSeconds < 0 || socketRound < socketSeconds)) socketSeconds = socketRound;
            if (clientRound <= 0 || socketRound <= 0) break;
        }
    }
    WSACleanup();
    if (clientSeconds <= 0 || socketSeconds <= 0) {
        std::printf("a transfer failed (client %.3f s, socket %.3f s)\n", clientSeconds, socketSeconds);
        return 1;
    }
    std::printf("64 MB download, best of 3 rounds each\n");
    std::printf("64 MB download, update client:  %8.1f MB/s\n", megabytes / clientSeconds);
    std::printf("64 MB over a plain loopback socket: %8.1f MB/s\n", megabytes / socketSeconds);
    std::printf("ratio (client speed / socket speed): %.2f (goal: at least 0.5)\n", socketSeconds / clientSeconds);
    return 0;
}
