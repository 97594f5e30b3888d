// 790005, one program's record with its minimum version. Without a scripted answer the minimum
// is empty, which asks for no upgrade.
#include "request_handlers.h"

namespace middlewaresim {

Reply HandleMinimumVersion(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    Reply reply;
    reply.rows = OneRow({{"soft_id", request.Field("soft_id")}, {"soft_min_version", ""}});
    return reply;
}

}  // namespace middlewaresim
