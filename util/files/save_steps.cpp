/*
 * Stores a hook that tests set, atomically, and passes each reported save step to it; a null hook
 * reports nothing.
 */
#include "files/save_steps.h"

#include <atomic>

#include "save_step_report.h"

namespace files {

namespace {

std::atomic<SaveStepHook> s_hook(nullptr);

}  // namespace

void SetSaveStepHookForTests(SaveStepHook hook) { s_hook = hook; }

void ReportSaveStep(SaveStep step) {
    if (SaveStepHook hook = s_hook.load()) hook(step);
}

}  // namespace files
