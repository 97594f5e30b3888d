// Download speed of the file transfer client: one 64 MB file from the simulator's file server
// through Ferrix.dll and the middleware library, and the same bytes copied over a plain loopback
// TCP socket into a file, in the same run. Prints both speeds and their ratio.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ferrix_module.h"
#include "middleware_sim.h"
#include "bench_support.h"

using benchsupport::Now;
using benchsupport::Seconds;

namespace {

const size_t kFileBytes = 64u * 1024u * 1024u;
const int kRounds = 5;

// Takes the time when the job's last notice comes, so that the measurement ends with the
// download rather than with the next look of a polling wait.
class EndStamp : public IFtsCallBack {
public:
    EndStamp() : m_ended(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~EndStamp() { CloseHandle(m_ended); }
    int OnNotify(int status, FtsNotifyInfo*) override {
        if (status == FTS_NOTIFY_PROGRESS) return 0;
        m_at = Now();
        m_status = status;
        SetEvent(m_ended);
        return 0;
    }
    // The status of the last notice once it came within timeoutMs, else -1.
    int WaitForEnd(DWORD timeoutMs) { return WaitForSingleObject(m_ended, timeoutMs) == WAIT_OBJECT_0 ? m_status : -1; }
    LARGE_INTEGER At() const { return m_at; }

private:
    HANDLE m_ended;
    LARGE_INTEGER m_at = {};
    int m_status = -1;
};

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

    EndStamp notices;
    IFtsOption* option = ferrix.NewFtsOption();
    option->SetOption("", "", 0, "", "", sim.Servers().c_str());
    IFtsTransferJob* job = ferrix.CreateTransferInstance(option);
    job->AddRef();
    job->SetCallBack(&notices);
    job->AddFile(file);
    LARGE_INTEGER start = Now();
    bool finished = job->Start() == 0 && notices.WaitForEnd(600000) == FTS_NOTIFY_FINISHED;
    LARGE_INTEGER stop = notices.At();
    job->Release();
    option->Release();
    ferrix.FtsLibFini();
    bool whole = finished &&
                 testsupport::ReadWholeFile(local.Path() + "big.bin").size() == bytes.size();
    return whole ? Seconds(start, stop) : -1;
}

}  // namespace

int main() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    std::string bytes = benchsupport::Pattern(kFileBytes);
    double megabytes = double(kFileBytes) / (1024.0 * 1024.0);

    // The two take turns and each keeps its best round, so that a busy moment on the machine
    // does not land on one side only.
    double socketSeconds = -1;
    double ferrixSeconds = -1;
    for (int round = 0; round < kRounds; ++round) {
        double socketRound = benchsupport::CopyOverLoopback(bytes);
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
