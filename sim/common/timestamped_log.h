// A simulator's request log: one time-stamped line per event, appended to a file that tests read
// while the simulator runs.
#pragma once

#include <mutex>
#include <string>

namespace simcommon {

class CRequestLog {
public:
    explicit CRequestLog(const std::string& path) : m_path(path) {}
    void Write(const std::string& line);

private:
    std::string m_path;
    std::mutex m_lock;
};

}  // namespace simcommon
