// Where the saves tell a test's hook of their steps (see files/save_steps.h).
#pragma once

#include "files/save_steps.h"

namespace files {

void ReportSaveStep(SaveStep step);

}  // namespace files
