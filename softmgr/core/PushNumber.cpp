#include "PushNumber.h"

#include <cerrno>
#include <cstdlib>

bool ReadPushNumber(const Json::Value& value, int32_t* number) {
    if (value.isString()) {
        const char* text = value.asCString();
        char* end = nullptr;
        errno = 0;
        const long long read = strtoll(text, &end, 10);
        if (end == text || errno == ERANGE || read < INT32_MIN || read > INT32_MAX) return false;
        *number = static_cast<int32_t>(read);
        return true;
    }
    // isInt also takes a real without a fraction; a fraction is no program id.
    if (value.isInt()) {
        *number = value.asInt();
        return true;
    }
    return false;
}
