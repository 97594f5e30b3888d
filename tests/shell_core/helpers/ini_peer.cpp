// Another program of ours at an INI file while a test changes it, as a second Tavlen or Corvane would.
//   ini_peer read <file> <reference> <stop> <result>
//     reads the file the way the block definitions are read (the section names, then each section's
//     key names) until the stop file is there; every read must find every section and key of the
//     reference file. "ready" goes into the result file after the first read, and at the end
//     "reads=<n> bad=<n>" and the first bad read. Exit code 0 when no read was bad.
//   ini_peer write <file> <section> <key prefix> <count>
//     writes the keys <prefix>0 ... <prefix><count - 1> with WriteIniString; with count 0, rewrites
//     the key <prefix> with a new value for ever. Exit code 0 when every write succeeded.
//   ini_peer cut <file> <section> <key> <step>
//     writes the key with an empty value and ends at once, as a killed program does, with exit code
//     testsupport::kCutExitCode right after the step-th step of the change's save (counting from
//     1); exit code 0 when the change ended before that step, 1 when it failed.
#include <windows.h>

#include <cstdlib>
#include <string>

#include <testsupport/SaveCut.h>

#include "IniNames.h"

namespace {

using initest::IniNames;
using initest::Lacking;
using initest::ReadIniNames;

void WriteResult(const char* path, const std::string& text) {
    const std::string part = std::string(path) + ".part";
    HANDLE file = CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExA(part.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

int Read(const char* path, const char* reference, const char* stop, const char* result) {
    const IniNames want = ReadIniNames(reference);
    if (want.empty()) return 3;
    long reads = 0, bad = 0;
    std::string first;
    do {
        const std::string lacking = Lacking(want, ReadIniNames(path));
        ++reads;
        if (!lacking.empty() && bad++ == 0) first = "read " + std::to_string(reads) + " lacks " + lacking;
        if (reads == 1) WriteResult(result, "ready");
    } while (GetFileAttributesA(stop) == INVALID_FILE_ATTRIBUTES);
    WriteResult(result, "reads=" + std::to_string(reads) + " bad=" + std::to_string(bad) + " " + first);
    return bad ? 1 : 0;
}

int Write(const char* path, const char* section, const char* prefix, long count) {
    long failed = 0;
    for (long i = 0; count == 0 || i < count; ++i) {
        const std::string key = count ? prefix + std::to_string(i) : std::string(prefix);
        if (!WriteIniString(section, key.c_str(), std::to_string(i).c_str(), path)) ++failed;
    }
    return failed ? 1 : 0;
}

int Cut(const char* path, const char* section, const char* key, long step) {
    testsupport::CutAfterSaveStep(step);
    return WriteIniString(section, key, "", path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "read" && argc == 6) return Read(argv[2], argv[3], argv[4], argv[5]);
    if (mode == "write" && argc == 6) return Write(argv[2], argv[3], argv[4], std::atol(argv[5]));
    if (mode == "cut" && argc == 6) return Cut(argv[2], argv[3], argv[4], std::atol(argv[5]));
    return 2;
}
