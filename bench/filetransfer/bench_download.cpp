// Download speed of the file transfer client: one 64 MB file from the simulator's file server
// through Ferrix.dll and the middleware library, and the same bytes copied over a plain loopback
// TCP socket into a file, in the same run. Prints both speeds and their ratio.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ferrix_module.h"
#include "middleware_sim.h"
#include "notice_recorder.h"

namespace {

const size_t kFileBytes = 64u * 1024u * 1024u;
const int kRounds = 3;

std::string Pattern(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return bytes;
}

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

// Seconds for the whole download, or a negative value when it did not finish.
double DownloadThroughFerrix(const std::string& bytes) {
    testsupport::ScratchFolder server("bench-server");
    testsupport::WriteWholeFile(server.MakeFolder("files\\soft") + "big.srv", bytes);
    middlewaresim::CMiddlewareSim sim(server.Path(), "<scenario><files root=\"files\"/></scenario>");
    fttest::FerrixModule ferrix(fttest::AllBesides());
    if (!ferrix.Loaded() || ferrix.FtsLibInit() != FTS_INIT_OK) return -1;

    testsupport::ScratchFolder local("bench-local");
    FtsFileInfo file;
    file.LocalPath = local.Path();
    file.LocalName = "big.bin";
    file.ServerPath = "soft/";
    file.ServerName = "big.srv";
    file.Size = static_cast<int>(bytes.size());

    fttest::NoticeRecorder notices;
    IFtsOption* option = ferrix.NewFtsOption();
    option->SetOption("", "", 0, "", "", sim.Servers().c_str());
    IFtsTransferJob* job = ferrix.CreateTransferInstance(option);
    job->AddRef();
    job->SetCallBack(&notices);
    job->AddFile(file);
    LARGE_INTEGER start = Now();
    fttest::Notice end;
    bool ended = job->Start() == 0 && notices.WaitForEnd(&end, 600000);
    LARGE_INTEGER stop = Now();
    job->Release();
    option->Release();
    ferrix.FtsLibFini();
    bool whole = ended && end.status == FTS_NOTIFY_FINISHED &&
                 testsupport::ReadWholeFile(local.Path() + "big.bin").size() == bytes.size();
    return whole ? Seconds(start, stop) : -1;
}

// Seconds to send the bytes over a loopback TCP connection and write them into a file.
double CopyOverLoopback(const std::string& bytes) {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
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
    LARGE_INTEGER stop = Now();
    sender.join();
    closesocket(in);
    closesocket(listener);
    return received == bytes.size() ? Seconds(start, stop) : -1;
}

}  // namespace

int main() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    std::string bytes = Pattern(kFileBytes);
    double megabytes = double(kFileBytes) / (1024.0 * 1024.0);

    // The two take turns and each keeps its best round, so that a busy moment on the machine
    // does not land on one side only.
    double socketSeconds = -1;
    double ferrixSeconds = -1;
    for (int round = 0; round < kRounds; ++round) {
        double socketRound = CopyOverLoopback(bytes);
        double ferrixRound = DownloadThroughFerrix(bytes);
        if (socketRound > 0 && (socketSeconds < 0 || socketRound < socketSeconds)) socketSeconds = socketRound;
        if (ferrixRound > 0 && (ferrixSeconds < 0 || ferrixRound < ferrixSeconds)) ferrixSeconds = ferrixRound;
        if (socketRound <= 0 || ferrixRound <= 0) break;
    }
    WSACleanup();
    if (socketSeconds <= 0 || ferrixSeconds <= 0) {
        std::printf("a transfer failed (socket %.3f s, download %.3f s)\n", socketSeconds, ferrixSeconds);
        return 1;
    }
    std::printf("best of %d rounds each\n", kRounds);
    std::printf("plain loopback socket:  %8.1f MB/s\n", megabytes / socketSeconds);
    std::printf("download through Ferrix: %8.1f MB/s\n", megabytes / ferrixSeconds);
    std::printf("ratio (download / socket): %.2f\n", socketSeconds / ferrixSeconds);
    return 0;
}
