#include "testsupport/SaveCut.h"

#include <windows.h>

#include "files/save_steps.h"

namespace testsupport {

namespace {

long s_stepsLeft = 0;

void CutAtStep(files::SaveStep) {
    if (--s_stepsLeft == 0) TerminateProcess(GetCurrentProcess(), kCutExitCode);
}

}  // namespace

void CutAfterSaveStep(long step) {
    s_stepsLeft = step;
    files::SetSaveStepHookForTests(step > 0 ? CutAtStep : nullptr);
}

}  // namespace testsupport
