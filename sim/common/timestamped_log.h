// A simulator's request log: one time-stamped line per event, appended to a file that tests read
// while the simulator runs.
#pragma once

#include <mutex>
#include <string>

namespace simcommon {

class CRequestLog {
public:
    explicit CRequestLog(const std::string& path) : m_path(path) {}
    ~CRequestLog();
    CRequestLog(const CRequestLog&) = delete;
    CRequestLog& operator=(const CRequestLog&) = delete;
    void Write(const std::string& line);

private:
    std::string m_path;
    std::mutex m_lock;
    // Opened on the first line and kept: opening the file for every line cost more than
    // serving a file chunk. Every line still goes straight to the file for readers.
    void* m_file = nullptr;
};

}  // namespace simcommon
