#include "request_log.h"

namespace middlewaresim {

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
