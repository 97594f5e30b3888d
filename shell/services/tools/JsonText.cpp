/*
 * JsonCpp helpers: parse a C string into a value that is reset to null on failure, write a value
 * as single-line compact UTF-8 text, and read one member as text.
 */
#include "JsonText.h"

#include <memory>
#include <sstream>

// Returns false for null text, a parse error or a thrown exception; root is null in every false
// case.
bool ParseJsonText(const char* text, Json::Value& root) {
    root = Json::Value();
    if (!text) return false;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const char* end = text + strlen(text);
    try {
        if (reader->parse(text, end, &root, &errors)) return true;
    } catch (const std::exception&) {
    }
    root = Json::Value();
    return false;
}

std::string WriteCompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    std::ostringstream out;
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(value, &out);
    std::string text = out.str();
    std::string line;
    line.reserve(text.size());
    for (char ch : text)
        if (ch != '\r' && ch != '\n') line += ch;
    return line;
}

std::string MemberText(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    // Strings, numbers and booleans give their asString text; a missing member, null, array or
    // object gives an empty string.
    if (member.isString() || member.isNumeric() || member.isBool()) return member.asString();
    return std::string();
}
