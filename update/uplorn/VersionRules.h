// The rules of the version check and the change log, apart from the transfers that feed them.
#pragma once

#include <string>
#include <vector>

#include "update/UpdateHelper.h"
#include "update/UpdateObj.h"

class TiXmlElement;

// A version text a.b.c into three numbers; false unless exactly three parts.
bool ParseVersion(const char* text, int version[3]);

// How the server's version compares with the installed one.
eUpdateType CompareVersions(const int server[3], const int local[3]);

// Whether one of the flag file's "forbidden_time" windows holds the minute of the day
// (hours × 60 + minutes), both ends included.
bool IsForbiddenTime(const TiXmlElement* flagRoot, int minuteOfDay);

// Appends the records of a change-log text to log, in text order.
void ParseChangeLog(const std::string& text, std::vector<LOGITEM>& log);
