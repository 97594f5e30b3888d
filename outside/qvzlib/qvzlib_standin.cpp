// Stand-in of the outside compression library. Its format is ours: the four bytes "QVZ1", the
// original length (4 bytes, little-endian), then a zlib stream of the original bytes.
#include "qvzlib.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include <files/decoded_size.h>

namespace {

const unsigned char kMagic[4] = {'Q', 'V', 'Z', '1'};
const unsigned int kHeadSize = 8;
// Refuses lengths that cannot be a real file for us, so a forged head cannot ask for gigabytes.
const unsigned int kLargestOutput = files::kLargestDecodedFile;

void PutLength(unsigned char* at, unsigned int value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

unsigned int GetLength(const unsigned char* at) {
    unsigned int value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<unsigned int>(at[i]) << (8 * i);
    return value;
}

}  // namespace

extern "C" int qv_uncompress(const unsigned char* input, unsigned int inputLength, unsigned char** output,
                             unsigned int* outputLength) {
    if (!output || !outputLength) return -1;
    *output = nullptr;
    *outputLength = 0;
    if (!input || inputLength < kHeadSize || std::memcmp(input, kMagic, 4) != 0) return -2;
    unsigned int length = GetLength(input + 4);
    if (length > kLargestOutput) return -3;
    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(length ? length : 1));
    if (!bytes) return -4;
    uLongf produced = length;
    int result = uncompress(bytes, &produced, input + kHeadSize, inputLength - kHeadSize);
    if (result != Z_OK || produced != length) {
        std::free(bytes);
        return -5;
    }
    *output = bytes;
    *outputLength = length;
    return 0;
}

extern "C" void qv_free(unsigned char* output) { std::free(output); }

extern "C" int qv_compress(const unsigned char* input, unsigned int inputLength, unsigned char** output,
                           unsigned int* outputLength) {
    if (!output || !outputLength || (!input && inputLength)) return -1;
    *output = nullptr;
    *outputLength = 0;
    if (inputLength > kLargestOutput) return -3;
    uLongf room = compressBound(inputLength);
    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(kHeadSize + room));
    if (!bytes) return -4;
    std::memcpy(bytes, kMagic, 4);
    PutLength(bytes + 4, inputLength);
    if (compress2(bytes + kHeadSize, &room, input ? input : bytes, inputLength, Z_BEST_COMPRESSION) != Z_OK) {
        std::free(bytes);
        return -5;
    }
    *output = bytes;
    *outputLength = static_cast<unsigned int>(kHeadSize + room);
    return 0;
}
