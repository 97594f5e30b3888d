// Layout of the binary pack format (version 33): a 3-byte pack head, then per dataset its
// name, a 16-byte head, column descriptors and values. Integers are big-endian.
#pragma once

#include <stdint.h>

namespace bundrel {

const unsigned char CurrentVersion = 33;
const int MAX_DATASET = 32;
const int MaxDatasetName = 32;
const int MaxFieldName = 64;

const int kPackHeadLength = 3;
const int kDatasetHeadLength = 16;
// Type byte, width and scale after a column name's 0 byte.
const int kFieldTailLength = 6;
// Longest text a double may be formatted into.
const int kMaxDoubleText = 27;

// The dataset head, in host order while it is worked on.
struct DATASET_HEAD {
    int32_t ColCount;
    int32_t RowCount;
    int32_t DataLen;
    int32_t ReturnCode;
};

inline void StoreBigEndian(unsigned char* at, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    at[0] = static_cast<unsigned char>(bits >> 24);
    at[1] = static_cast<unsigned char>(bits >> 16);
    at[2] = static_cast<unsigned char>(bits >> 8);
    at[3] = static_cast<unsigned char>(bits);
}

inline int32_t LoadBigEndian(const unsigned char* at) {
    return static_cast<int32_t>((static_cast<uint32_t>(at[0]) << 24) |
                                (static_cast<uint32_t>(at[1]) << 16) |
                                (static_cast<uint32_t>(at[2]) << 8) | at[3]);
}

}  // namespace bundrel
