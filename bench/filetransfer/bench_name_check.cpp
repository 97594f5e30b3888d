// The name check a job makes before its first request, alone, on one folder of 50,000 files
// (or as many as the first argument says), against a loop over the same names that does nothing
// with them: both times and the ratio. Goal: the check within a small fraction of a second, so that
// a long list neither delays its first request nor keeps a cancelled job's thread.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "name_clashes.h"

namespace {

const int kRounds = 5;

std::vector<FtsFileInfo> OneFolder(size_t count) {
    std::vector<FtsFileInfo> files(count);
    for (size_t i = 0; i < count; ++i) {
        FtsFileInfo& file = files[i];
        file.LocalPath = "C:\\Program Files\\Tavlen\\行情\\";
        file.LocalName = "数据" + std::to_string(i) + ".dat";
        file.ServerName = "data/" + std::to_string(i) + ".srv";
        file.ServerPath = "soft/";
        file.Size = 4096;
    }
    return files;
}

// Best of kRounds, in seconds.
template <typename Pass>
double BestRound(Pass pass) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const LARGE_INTEGER start = benchsupport::Now();
        if (!pass()) return -1;
        best = std::min(best, benchsupport::Seconds(start, benchsupport::Now()));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t count = argc > 1 ? static_cast<size_t>(std::strtoul(argv[1], nullptr, 10)) : 50000;
    const std::vector<FtsFileInfo> files = OneFolder(count);
    const std::atomic<bool> cancelled(false);

    const double check = BestRound([&] {
        ferrix::NameClash clash;
        return ferrix::FindNameClash(files, cancelled, &clash) && clash.kind == ferrix::NameClash::kNone;
    });
    volatile size_t seen = 0;
    const double names = BestRound([&] {
        size_t bytes = 0;
        for (const FtsFileInfo& file : files) bytes += file.LocalName.size() + file.ServerName.size();
        seen = bytes;
        return true;
    });
    if (check < 0) {
        std::printf("the check found a clash among names that have none\n");
        return 1;
    }
    std::printf("best of %d rounds, %u files in one folder\n", kRounds, static_cast<unsigned>(count));
    std::printf("name check:            %10.3f ms\n", check * 1000);
    std::printf("loop over the names:   %10.3f ms\n", names * 1000);
    std::printf("ratio (check / loop):  %10.0f\n", names > 0 ? check / names : 0.0);
    return 0;
}
