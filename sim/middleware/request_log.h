// The simulator's log: every link, registration, request (with its fields), answer, push and
// command, one line each, appended to a file that tests read while the simulator runs.
#pragma once

#include <mutex>
#include <string>

#include "scenario.h"

namespace middlewaresim {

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

// "name=[value] ..." for every field of every row, rows separated by " | ".
std::string DescribeFields(const Tables& tables);

}  // namespace middlewaresim
