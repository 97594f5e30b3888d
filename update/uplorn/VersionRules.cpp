/*
 * Turns version texts into three numbers and compares them, tests the flag file's forbidden time
 * windows against a minute of the day, and splits a change-log text into records. ParseChangeLog
 * walks the text in three phases. A "$$" opens a record whose header runs to a carriage return,
 * and CompleteRecord reads the version from the header and appends the record.
 */
#include "VersionRules.h"

#include <stdlib.h>

#include <tinyxml.h>

bool ParseVersion(const char* text, int version[3]) {
    std::vector<CString> parts;
    if (CUpdateHelper::SplitParam(text, parts, '.') != 3) return false;
    // atoi turns a part that is not a number into 0, so "2.10.4" gives {2, 10, 4} and "1.x.3"
    // gives {1, 0, 3}.
    for (int at = 0; at < 3; ++at) version[at] = atoi(parts[at]);
    return true;
}

// The first number that differs decides. Server 2.0.0 against local 1.9.9 is MAJOR, while server
// 1.2.0 against local 1.3.5 is NONE. A server that is older or equal never asks for an update.
eUpdateType CompareVersions(const int server[3], const int local[3]) {
    if (server[0] > local[0]) return UPDATE_TYPE_MAJOR;
    if (server[0] == local[0] && server[1] > local[1]) return UPDATE_TYPE_MINOR;
    if (server[0] == local[0] && server[1] == local[1] && server[2] > local[2]) return UPDATE_TYPE_PATCH;
    return UPDATE_TYPE_NONE;
}

namespace {

// "HH:MM" as minutes of the day; false unless it splits into exactly two parts.
bool ParseClock(const char* text, int* minutes) {
    std::vector<CString> parts;
    if (CUpdateHelper::SplitParam(text, parts, ':') != 2) return false;
    *minutes = atoi(parts[0]) * 60 + atoi(parts[1]);
    return true;
}

}  // namespace

bool IsForbiddenTime(const TiXmlElement* flagRoot, int minuteOfDay) {
    for (const TiXmlElement* window = flagRoot->FirstChildElement("forbidden_time"); window;
         window = window->NextSiblingElement("forbidden_time")) {
        int start = 0, end = 0;
        if (!ParseClock(window->Attribute("start"), &start) || !ParseClock(window->Attribute("end"), &end)) continue;
        // A window whose start comes after its end, such as 23:00 to 01:00, holds no minute.
        if (start <= minuteOfDay && minuteOfDay <= end) return true;
    }
    return false;
}

namespace {

void CompleteRecord(std::string& header, std::string& body, std::vector<LOGITEM>& log) {
    LOGITEM item;
    // The header starts with "$$", and the version is read from its eleventh character on. A
    // header of ten characters or fewer leaves the record at 0.0.0.
    std::string version = header.size() > 10 ? header.substr(10) : std::string();
    int numbers[3] = {0, 0, 0};
    if (ParseVersion(version.c_str(), numbers)) {
        item.major = numbers[0];
        item.minor = numbers[1];
        item.patch = numbers[2];
    }
    item.text = CString(body.data(), static_cast<int>(body.size()));
    log.push_back(item);
    header.clear();
    body.clear();
}

}  // namespace

void ParseChangeLog(const std::string& text, std::vector<LOGITEM>& log) {
    std::string header, body;
    int phase = 0;   // 0 before the first record, 1 in a header, 2 in a body
    size_t at = 0;
    const size_t length = text.size();
    while (at < length) {
        char ch = text[at];
        if (phase == 1) {
            if (ch == '\r') {
                phase = 2;
                // This assumes a line feed follows the carriage return and skips both.
                at += 2;   // the line feed after the carriage return
                continue;
            }
            header += ch;
        } else if (ch == '$' && at + 1 < length && text[at + 1] == '$') {
            if (phase != 0) CompleteRecord(header, body, log);
            phase = 1;
            header += ch;
        } else if (phase == 2) {
            body += ch;
            // The last record is completed only when the text ends inside its body. A text that
            // ends in a header adds nothing for that record.
            if (at + 1 == length) CompleteRecord(header, body, log);
        }
        ++at;
    }
}
