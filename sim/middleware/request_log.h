// The simulator's log: every link, registration, request (with its fields), answer, push and
// command, one line each, appended to a file that tests read while the simulator runs.
#pragma once

#include <string>

#include "scenario.h"
#include "timestamped_log.h"

namespace middlewaresim {

using CRequestLog = simcommon::CRequestLog;

// "name=[value] ..." for every field of every row, rows separated by " | ".
std::string DescribeFields(const Tables& tables);

}  // namespace middlewaresim
