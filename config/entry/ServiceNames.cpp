#include "ServiceNames.h"

#include <cstring>

#include <windows.h>

namespace {

// Callers ask for the quote manager by abbreviations of its name ("Quote", "q", even "").
bool IsQuoteConfigPrefix(const char* name) {
    static const char kQuoteConfig[] = "QuoteConfig";
    size_t length = strlen(name);
    return length < sizeof kQuoteConfig && _strnicmp(name, kQuoteConfig, length) == 0;
}

}  // namespace

CorvaneService SelectService(const char* name) {
    if (!name) return CORVANE_SERVICE_NONE;
    if (strcmp(name, "TradeConfigObj") == 0) return CORVANE_SERVICE_TRADE;
    if (IsQuoteConfigPrefix(name)) return CORVANE_SERVICE_QUOTE;
    if (strcmp(name, "CQVeQSConfigObj") == 0) return CORVANE_SERVICE_EQS;
    return CORVANE_SERVICE_NONE;
}
