// Stand-in of the outside LZMA tool: "lzma.exe d <in> <out>" decodes LZMA-alone data (the
// ".lzma" format) into <out>. Exit code 0 on success; on any failure a non-zero code and no
// output file is left behind. Output past the decoded-size bound is a failure: the tool stops
// there rather than fill the disk.
#include <lzma.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <files/decoded_size.h>

namespace {

enum ExitCode { kDecoded = 0, kUsage = 1, kCannotRead = 2, kCannotWrite = 3, kBadData = 4, kTooLarge = 5 };

int Decode(FILE* in, FILE* out) {
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return kBadData;
    static unsigned char inBuffer[1 << 16];
    static unsigned char outBuffer[1 << 16];
    lzma_action action = LZMA_RUN;
    uint64_t written = 0;
    stream.next_out = outBuffer;
    stream.avail_out = sizeof outBuffer;
    int code = kBadData;
    for (;;) {
        if (stream.avail_in == 0 && action == LZMA_RUN) {
            stream.next_in = inBuffer;
            stream.avail_in = std::fread(inBuffer, 1, sizeof inBuffer, in);
            if (std::ferror(in)) {
                code = kCannotRead;
                break;
            }
            if (std::feof(in)) action = LZMA_FINISH;
        }
        lzma_ret result = lzma_code(&stream, action);
        if (stream.avail_out == 0 || result == LZMA_STREAM_END) {
            size_t produced = sizeof outBuffer - stream.avail_out;
            if (written + produced > files::kLargestDecodedFile) {
                code = kTooLarge;
                break;
            }
            written += produced;
            if (std::fwrite(outBuffer, 1, produced, out) != produced) {
                code = kCannotWrite;
                break;
            }
            stream.next_out = outBuffer;
            stream.avail_out = sizeof outBuffer;
        }
        if (result == LZMA_STREAM_END) {
            // Bytes after the end of the stream mean the file is not what it claims to be.
            code = (stream.avail_in == 0 && std::fgetc(in) == EOF) ? kDecoded : kBadData;
            break;
        }
        if (result != LZMA_OK) break;
    }
    lzma_end(&stream);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "d") != 0) {
        std::fprintf(stderr, "usage: lzma d <input> <output>\n");
        return kUsage;
    }
    FILE* in = std::fopen(argv[2], "rb");
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return kCannotRead;
    }
    FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::fclose(in);
        std::fprintf(stderr, "cannot create %s\n", argv[3]);
        return kCannotWrite;
    }
    int code = Decode(in, out);
    std::fclose(in);
    if (std::fclose(out) != 0 && code == kDecoded) code = kCannotWrite;
    if (code != kDecoded) {
        std::remove(argv[3]);
        std::fprintf(stderr, "decoding %s failed\n", argv[2]);
    }
    return code;
}
