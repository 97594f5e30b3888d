/*
 * Dispatches a request by function number: a function in the handler table goes to its handler,
 * and any other function gets the scenario's first matching scripted answer or, failing that, an
 * error reply. The helpers here are shared by the handlers for reading a request's fields and
 * building replies.
 */
#include "request_handlers.h"

#include "catalogue_handler.h"
#include "file_chunk_handler.h"

#include <stdio.h>

namespace middlewaresim {

namespace {

typedef Reply (*RequestHandler)(const Request&, const Scenario&);

struct HandlerEntry {
    int function;
    RequestHandler handler;
};

// Add a line here for each function that needs more than a scripted answer.
const HandlerEntry kHandlers[] = {
    {710200, HandleLogin},
    {62003, HandleHeartbeat},
    {62004, HandleSubscription},
    {52811, HandlePushDetail},
    {790000, HandleCatalogue},
    {790003, HandleDownloadCount},
    {790004, HandleResources},
    {790005, HandleSoftware},
    {kFileChunkFunction, HandleFileChunk},
};

}  // namespace

// Only the first row of the first record set is read; with duplicate column names the first wins,
// and a column without a cell in that row gives "" like a missing one.
std::string Request::Field(const std::string& name) const {
    if (tables.empty() || tables[0].rows.empty()) return std::string();
    const k9wire::PackTable& table = tables[0];
    for (size_t column = 0; column < table.columns.size(); ++column) {
        if (table.columns[column].name == name && column < table.rows[0].size()) {
            return table.rows[0][column];
        }
    }
    return std::string();
}

// Answers are tried in scenario order and the first whose conditions all hold wins, so a general
// answer written before a specific one hides it; an answer without conditions matches every
// request of its function, and a missing field compares as "".
const ScriptedAnswer* FindScriptedAnswer(const Request& request, const Scenario& scenario) {
    for (const ScriptedAnswer& answer : scenario.answers) {
        if (answer.function != request.function) continue;
        bool holds = true;
        for (const auto& condition : answer.conditions) {
            if (request.Field(condition.first) != condition.second) holds = false;
        }
        if (holds) return &answer;
    }
    return nullptr;
}

Reply ReplyOf(const ScriptedAnswer& answer) {
    Reply reply;
    reply.result = answer.result;
    reply.errorText = answer.errorText;
    reply.delayMs = answer.delayMs;
    reply.rows = answer.rows;
    return reply;
}

Reply ErrorReply(const std::string& text) {
    Reply reply;
    // Result 2 is the error-text kind of Reply.
    reply.result = 2;
    reply.errorText = text;
    return reply;
}

// Every column is typed 'S' and keeps the order given.
Tables OneRow(const std::vector<std::pair<std::string, std::string>>& fields) {
    k9wire::PackTable table;
    std::vector<std::string> row;
    for (const auto& field : fields) {
        table.columns.push_back(k9wire::PackColumn{field.first, 'S'});
        row.push_back(field.second);
    }
    table.rows.push_back(row);
    return Tables{table};
}

// The table comes before scripted answers, so a table function gets a scripted answer only where
// its handler looks one up itself.
Reply HandleRequest(const Request& request, const Scenario& scenario) {
    for (const HandlerEntry& entry : kHandlers) {
        if (entry.function == request.function) return entry.handler(request, scenario);
    }
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    char text[64];
    snprintf(text, sizeof text, "未知功能号%d", request.function);
    return ErrorReply(text);
}

}  // namespace middlewaresim
