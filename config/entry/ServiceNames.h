// Which service object a name given to GetServiceObject asks for.
#pragma once

enum CorvaneService {
    CORVANE_SERVICE_NONE = 0,
    CORVANE_SERVICE_TRADE,   // "TradeConfigObj", exactly
    CORVANE_SERVICE_QUOTE,   // any prefix of "QuoteConfig" in any letter case, "" included
    CORVANE_SERVICE_EQS,     // "CQVeQSConfigObj", exactly
};

// The rules in this order: NULL, the trade name, the quote prefixes, the eQS name.
CorvaneService SelectService(const char* name);
