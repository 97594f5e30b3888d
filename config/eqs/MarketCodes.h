// Market codes of the strategy-trading side: the high four bits name the category (0x1000
// stocks, 0x4000 futures), code & 0xFFF0 the bourse.
#pragma once

#include <windows.h>

#include "fw/String.h"

enum : WORD {
    EQS_MARKET_STOCK = 0x1000,
    EQS_MARKET_FUTURES = 0x4000,
};

inline WORD MarketCategory(WORD code) { return static_cast<WORD>(code & 0xF000); }
inline WORD BourseOf(WORD code) { return static_cast<WORD>(code & 0xFFF0); }

// The callers' bourse numbers 1 to 8 as market codes; 0 for any other number.
WORD BourseNoToMarketCode(UINT bourseNo);
// A full market code to the code fees and futures kinds are filed under; 0 when none.
WORD MarketToFeeCode(WORD code);
// The leading run of ASCII letters of a security code, at most nine ("" for none or NULL).
CString LeadingLetters(const char* code);
