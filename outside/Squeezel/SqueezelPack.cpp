// SqueezelPack: makes the ".data" companions that the shell reads when the secured configuration
// form is on, and unpacks them again for inspection.
//   SqueezelPack <file> [<target>]         packs file into target (default: file + ".data")
//   SqueezelPack -x <file.data> <target>   unpacks
// Exit code 0 on success, 1 for a wrong command line, 2 when the work failed.
#include <cstdio>
#include <cstring>
#include <string>

#include "Squeezel.h"
#include "SqueezelFormat.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: SqueezelPack <file> [<target>]\n       SqueezelPack -x <file.data> <target>\n");
    return 1;
}

int Report(int result, const char* source) {
    if (result == SQZ_OK) return 0;
    std::fprintf(stderr, "SqueezelPack: %s: %s (%d)\n", source, squeezel::ResultText(result), result);
    return 2;
}

int PackFile(const char* source, const std::string& target) {
    std::string plain, packed;
    int result = squeezel::ReadWholeFile(source, plain);
    if (result == SQZ_OK) result = squeezel::Pack(plain, packed);
    if (result == SQZ_OK) result = squeezel::WriteWholeFile(target.c_str(), packed);
    return Report(result, source);
}

int UnpackFile(const char* source, const char* target) {
    std::string packed, plain;
    int result = squeezel::ReadWholeFile(source, packed);
    if (result == SQZ_OK) result = squeezel::Unpack(packed, plain);
    if (result == SQZ_OK) result = squeezel::WriteWholeFile(target, plain);
    return Report(result, source);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "-x") == 0) return UnpackFile(argv[2], argv[3]);
        if (argc < 2 || argc > 3 || argv[1][0] == '-' || !*argv[1]) return Usage();
        return PackFile(argv[1], argc == 3 ? std::string(argv[2]) : std::string(argv[1]) + ".data");
    } catch (...) {
        std::fprintf(stderr, "SqueezelPack: out of memory\n");
        return 2;
    }
}
