// Numbers in the members of a push's "extend" document. The server sends them as texts of digits;
// a member that holds no number, or one that int32 cannot hold, must not name any program.
#pragma once

#include <json/json.h>

#include <cstdint>

// A text is read by its leading decimal digits (after blanks and a sign, as atoi reads it); a JSON
// number must be whole. False for anything else, and for a value beyond int32.
bool ReadPushNumber(const Json::Value& value, int32_t* number);
