// Twenty block files, each held open by a reader that shares reading and writing as the quote
// client's do, saved whole through the safe save, against the plain write a save without that
// care would make (fopen "wb" into the held file): both times, per round of twenty, and the ratio.
// Goal: a round well under a second, so that the saves at unload never freeze the window. The
// same twenty files saved while nobody holds them, the common road, are timed beside.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "files/safe_save.h"
#include "testsupport/EarlierReader.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

const int kFiles = 20;
const int kRounds = 7;

bool PlainWrite(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// The best round of kRounds, in seconds, with every file held by a reader or none; negative when
// a save failed.
template <typename Save>
double BestRound(const std::vector<std::string>& paths, const std::string& bytes, bool held, Save save) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<testsupport::EarlierReader>> readers;
        if (held)
            for (const std::string& path : paths) readers.emplace_back(new testsupport::EarlierReader(path));
        const LARGE_INTEGER start = benchsupport::Now();
        for (const std::string& path : paths)
            if (!save(path, bytes)) return -1;
        best = std::min(best, benchsupport::Seconds(start, benchsupport::Now()));
        for (const auto& reader : readers)
            if (reader->ReadAll() != bytes) return -1;
        for (const std::string& path : paths)
            if (!held && testsupport::ReadWholeFile(path) != bytes) return -1;
    }
    return best;
}

}  // namespace

int main() {
    testsupport::ScratchFolder folder("板块保存");
    const std::string bytes = benchsupport::Pattern(4 + 200 * 12);  // a block of two hundred codes
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) paths.push_back(folder.WriteFile("板块" + std::to_string(i) + ".BLK", "old"));

    const auto safeSave = [](const std::string& path, const std::string& content) {
        return files::SaveBytesSafely(path.c_str(), content.data(), content.size());
    };
    const double ours = BestRound(paths, bytes, true, safeSave);
    const double plain = BestRound(paths, bytes, true, PlainWrite);
    const double unheld = BestRound(paths, bytes, false, safeSave);
    if (ours < 0 || plain < 0 || unheld < 0) {
        printf("a save failed or a reader did not find the new bytes\n");
        return 1;
    }
    printf("%d held files saved, best of %d rounds:\n", kFiles, kRounds);
    printf("  safe save   %8.1f ms\n", ours * 1000);
    printf("  plain write %8.1f ms\n", plain * 1000);
    printf("  ratio %.1f; goal: a round well under 1000 ms (%s)\n", ours / plain, ours < 0.5 ? "met" : "missed");
    printf("the same files held by nobody, safe save %8.1f ms\n", unheld * 1000);
    return 0;
}
