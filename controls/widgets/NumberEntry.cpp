/*
 * Decides on plain strings whether a typed key keeps the numeric field valid, and tidies the text
 * when the field is left.
 */
#include "NumberEntry.h"

#include <cstdlib>

bool NumberEntryAccepts(const std::string& text, int selStart, int selEnd, unsigned ch, int minimum, int maximum,
                        int decimals) {
    int length = static_cast<int>(text.size());
    if (selStart < 0) selStart = 0;
    if (selStart > length) selStart = length;
    if (selEnd < selStart) selEnd = selStart;
    if (selEnd > length) selEnd = length;
    std::string candidate = text.substr(0, selStart) + text.substr(selEnd);

    bool digit = ch >= '0' && ch <= '9';
    if (!digit && ch != '.') {
        // A minus is allowed only as the whole new text, and only when negatives are allowed.
        if (ch == '-') return minimum < 0 && candidate.empty();
        // 8 is backspace; every other non-digit is refused.
        return ch == 8;
    }
    if (ch == '.' && (decimals == 0 || candidate.find('.') != std::string::npos || candidate == "-")) return false;

    candidate.insert(static_cast<size_t>(selStart), 1, static_cast<char>(ch));
    size_t point = candidate.find('.');
    // Example: with decimals 2, text "1.23" and typed '4' give "1.234", which has three places and
    // is refused.
    if (point != std::string::npos && static_cast<int>(candidate.size() - point - 1) > decimals) return false;
    // A maximum of 0 means no upper limit; the minimum is checked only on leaving.
    if (maximum != 0 && std::strtod(candidate.c_str(), nullptr) - maximum > kNumberTolerance) return false;
    return true;
}

std::string NumberEntryLeavingText(const std::string& text, int minimum) {
    if (text.empty()) return text;
    std::string result;
    size_t first = text.find_first_not_of('0');
    if (first == std::string::npos) {
        result = "0";
    } else {
        result = text.substr(first);
        size_t point = result.find('.');
        if (point != std::string::npos && point + 1 == result.size()) result.erase(point);
        // Example: ".5" becomes "0.5"; "00." becomes ".", loses its point and ends as "0".
        if (point == 0) result.insert(0, "0");
    }
    if (minimum - std::strtod(result.c_str(), nullptr) > kNumberTolerance) result = std::to_string(minimum);
    return result;
}
