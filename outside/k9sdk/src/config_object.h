// CK9Config: the settings a connection is made from, kept as texts by section and key.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "ref_counted.h"

namespace k9sdk {

class CK9Config final : public CRefCounted<IK9Config> {
public:
    CK9Config() : CRefCounted<IK9Config>("IK9Config") {}

    int K9_CALL SetString(const char* section, const char* key, const char* value) override;
    int K9_CALL SetInt(const char* section, const char* key, int value) override;
    const char* K9_CALL GetString(const char* section, const char* key,
                                  const char* defaultValue) override;
    int K9_CALL GetInt(const char* section, const char* key, int defaultValue) override;

private:
    int Store(const char* section, const char* key, const std::string& value);

    std::mutex m_lock;
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

}  // namespace k9sdk
