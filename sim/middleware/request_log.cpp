/*
 * Turns record sets into one log text: each row's cells as name=[value], rows joined by " |", with
 * raw columns given as their byte count.
 */
#include "request_log.h"

namespace middlewaresim {

std::string DescribeFields(const Tables& tables) {
    std::string text;
    for (const k9wire::PackTable& table : tables) {
        for (const std::vector<std::string>& row : table.rows) {
            if (!text.empty()) text += " |";
            for (size_t column = 0; column < table.columns.size(); ++column) {
                const std::string& name = table.columns[column].name;
                const std::string none;
                // A row shorter than the column list logs its missing cells as empty.
                const std::string& cell = column < row.size() ? row[column] : none;
                // Raw values (file chunks) are logged by their size, without copying them.
                std::string value = table.columns[column].type == 'R' ? std::to_string(cell.size()) + " bytes" : cell;
                text += " " + name + "=[" + value + "]";
            }
        }
    }
    return text;
}

}  // namespace middlewaresim
