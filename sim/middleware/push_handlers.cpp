// The push channel: heartbeat (62003), subscription (62004) and push details (52811). Scripted
// answers of the scenario come first; without one the request's own account is echoed.
#include "request_handlers.h"

namespace middlewaresim {

Reply HandleHeartbeat(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    Reply reply;
    reply.rows = OneRow({{"user_account", request.Field("user_account")},
                         {"user_onlineid", request.Field("user_onlineid")}});
    return reply;
}

Reply HandleSubscription(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    Reply reply;
    reply.rows = OneRow({{"user_account", request.Field("user_account")}});
    return reply;
}

Reply HandlePushDetail(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    // An unknown serial number has no detail: a record set without rows.
    Reply reply;
    k9wire::PackTable table;
    table.columns.push_back(k9wire::PackColumn{"vc_content", 'S'});
    reply.rows.push_back(table);
    return reply;
}

}  // namespace middlewaresim
