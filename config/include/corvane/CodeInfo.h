// One security as the quote side names it: market and kind, and the code text.
#pragma once

#include <cstdint>

// code is not terminated when it holds six characters. Two records name the same security when
// the code types are equal and the codes equal without regard to letter case.
struct CodeInfo {
    uint16_t codeType;
    char code[6];
};
static_assert(sizeof(CodeInfo) == 8, "CodeInfo is 8 bytes in every build");
