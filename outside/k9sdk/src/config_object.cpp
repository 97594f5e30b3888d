/*
 * Keeps connection settings as texts keyed by (section, key) in a mutex-guarded map. Integers are
 * stored as decimal text and parsed back on read. Each accepted store is written at once to the
 * call log, with password values masked.
 */
#include "config_object.h"

#include <stdlib.h>

#include "call_log.h"

namespace k9sdk {

int CK9Config::Store(const char* section, const char* key, const std::string& value) {
    // An empty or null section or key is refused with -1 before anything is logged or stored.
    if (!section || !*section || !key || !*key) return -1;
    RecordCall("config " + std::string(section) + "." + key + "=[" + RecordedValue(key, value) +
               "]");
    std::lock_guard<std::mutex> hold(m_lock);
    m_values[std::make_pair(std::string(section), std::string(key))] = value;
    return 0;
}

int K9_CALL CK9Config::SetString(const char* section, const char* key, const char* value) {
    // A null value is stored as empty text, so a later GetString returns "" rather than the
    // default.
    return Store(section, key, value ? value : "");
}

int K9_CALL CK9Config::SetInt(const char* section, const char* key, int value) {
    return Store(section, key, std::to_string(value));
}

const char* K9_CALL CK9Config::GetString(const char* section, const char* key,
                                         const char* defaultValue) {
    if (!section || !key) return defaultValue;
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_values.find(std::make_pair(std::string(section), std::string(key)));
    // The pointer refers to the map's own string, so it stays good only until the same key is
    // stored again.
    return found == m_values.end() ? defaultValue : found->second.c_str();
}

int K9_CALL CK9Config::GetInt(const char* section, const char* key, int defaultValue) {
    const char* text = GetString(section, key, nullptr);
    if (!text) return defaultValue;
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    // strtol takes leading digits only: "12abc" gives 12, while "abc" consumes nothing and yields
    // the default.
    return end == text ? defaultValue : static_cast<int>(value);
}

}  // namespace k9sdk
