// What the tests of saves cut short and the program that cuts them (corvane_save_child) both name:
// the blocks, securities and strategy module ids of the customer files they change.
#pragma once

#include <cstdio>
#include <cstring>

#include "corvane/CodeInfo.h"

namespace cutsave {

// The user's block group changed first in Block\UsrDefblock.def, so that a change moves every
// byte behind it.
const char kUserGroup[] = "我的";
// Added by the longer change and the one of the same length.
const char kAddedBlock[] = "新增板块";
// Deleted by the shorter change.
const char kDeletedBlock[] = "观察";

// The block of every security of the markets, in Block\<name>.BLK.
const char kMarketBlock[] = "全市场";
const int kMarketCodes = 50000;

// The strategy modules' ids alternate between these two; the changes give the first another id.
const int kChangedId = 10;
const int kKeptId = 20;

// The index-th security of the market block.
inline CodeInfo MarketCode(int index) {
    CodeInfo code;
    std::memset(&code, 0, sizeof code);
    code.codeType = 4353;
    char text[16];
    std::snprintf(text, sizeof text, "%06d", index);
    std::memcpy(code.code, text, sizeof code.code);
    return code;
}

}  // namespace cutsave
