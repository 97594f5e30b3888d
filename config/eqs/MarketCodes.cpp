/*
 * Converts between the callers' bourse numbers, full market codes and the codes fees are filed
 * under, and takes the letter prefix of a security code.
 */
#include "MarketCodes.h"

WORD BourseNoToMarketCode(UINT bourseNo) {
    static const WORD kCodes[] = {0x1101, 0x1102, 0x1201, 0x1202, 0x4200, 0x4100, 0x4300, 0x4500};
    return bourseNo >= 1 && bourseNo <= 8 ? kCodes[bourseNo - 1] : 0;
}

// Stocks keep bourse 0x100 or 0x200 and fold the low byte to 2 or 1, so 0x1205 gives 0x1201 and
// 0x1102 stays. Futures drop the low byte, so 0x4210 gives 0x4200.
WORD MarketToFeeCode(WORD code) {
    const WORD bourse = static_cast<WORD>(code & 0x0F00);
    const WORD low = static_cast<WORD>(code & 0x00FF);
    if (MarketCategory(code) == EQS_MARKET_STOCK) {
        if (bourse != 0x100 && bourse != 0x200) return 0;
        if (low == 0 || low == 0x0E) return 0;
        return static_cast<WORD>(EQS_MARKET_STOCK | bourse | (low == 2 ? 2 : 1));
    }
    if (MarketCategory(code) == EQS_MARKET_FUTURES) {
        if (bourse == 0x100 || bourse == 0x200 || bourse == 0x300 || bourse == 0x500)
            return static_cast<WORD>(EQS_MARKET_FUTURES | bourse);
    }
    return 0;
}

CString LeadingLetters(const char* code) {
    CString letters;
    for (int i = 0; code && i < 9; ++i) {
        const char c = code[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
        letters += c;
    }
    return letters;
}
