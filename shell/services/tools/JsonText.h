// JSON texts exchanged with the web pages and the quote client: GBK bytes in, GBK bytes out.
#pragma once

#include <string>

#include <json/json.h>

// FALSE for a NULL text or one that does not parse; root is then null.
bool ParseJsonText(const char* text, Json::Value& root);

// The compact form: no spaces or line breaks between tokens, no line break at the end, and the
// bytes of every string as they are (jsoncpp's default writer escapes bytes above 0x7F).
std::string WriteCompactJson(const Json::Value& value);

// A member as text: strings as they are, numbers and booleans in their JSON spelling, anything
// else (missing, null, arrays, objects) as the empty text. object must be an object.
std::string MemberText(const Json::Value& object, const char* name);
