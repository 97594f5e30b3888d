#include "request_log.h"

#include <windows.h>

#include <stdio.h>

namespace middlewaresim {

CRequestLog::~CRequestLog() {
    if (m_file) CloseHandle(m_file);
}

void CRequestLog::Write(const std::string& line) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%02u:%02u:%02u.%03u ", now.wHour, now.wMinute, now.wSecond,
             now.wMilliseconds);
    std::string text = stamp + line + "\r\n";
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_file) {
        HANDLE file = CreateFileA(m_path.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        m_file = file;
    }
    DWORD written = 0;
    WriteFile(m_file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string DescribeFields(const Tables& tables) {
    std::string text;
    for (const k9wire::PackTable& table : tables) {
        for (const std::vector<std::string>& row : table.rows) {
            if (!text.empty()) text += " |";
            for (size_t column = 0; column < table.columns.size(); ++column) {
                const std::string& name = table.columns[column].name;
                std::string value = column < row.size() ? row[column] : std::string();
                if (table.columns[column].type == 'R') value = std::to_string(value.size()) + " bytes";
                text += " " + name + "=[" + value + "]";
            }
        }
    }
    return text;
}

}  // namespace middlewaresim
