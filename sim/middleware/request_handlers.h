// How the simulator answers a request: one handler per function number in a table; a function
// without a handler gets the scenario's scripted answer or an error text.
#pragma once

#include <functional>
#include <string>

#include "scenario.h"

namespace middlewaresim {

struct Request {
    int link = 0;
    int function = 0;
    int handle = 0;
    Tables tables;
    // A field of the first row of the first record set; "" when missing.
    std::string Field(const std::string& name) const;
};

struct Reply {
    bool answer = true;      // false: nothing is sent back
    int result = 0;          // 0 rows, 1 business failure rows, 2 error text
    std::string errorText;
    int delayMs = 0;
    Tables rows;
    bool closeLink = false;  // true: the link closes instead of an answer
    // Work the link's thread does once the answer is sent (the file server reads ahead there).
    std::function<void()> afterAnswer;
};

// The reply to a request under the scenario.
Reply HandleRequest(const Request& request, const Scenario& scenario);

// Shared by the handlers: the first scripted answer of the scenario for the request, or null.
const ScriptedAnswer* FindScriptedAnswer(const Request& request, const Scenario& scenario);
Reply ReplyOf(const ScriptedAnswer& answer);
Reply ErrorReply(const std::string& text);
// One record set of one row with these fields.
Tables OneRow(const std::vector<std::pair<std::string, std::string>>& fields);

// The handlers of the table.
Reply HandleLogin(const Request& request, const Scenario& scenario);
Reply HandleHeartbeat(const Request& request, const Scenario& scenario);
Reply HandleSubscription(const Request& request, const Scenario& scenario);
Reply HandlePushDetail(const Request& request, const Scenario& scenario);

}  // namespace middlewaresim
