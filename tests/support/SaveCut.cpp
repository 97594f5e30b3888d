/*
 * A hook counts save steps down in one shared counter and ends the process with kCutExitCode at
 * zero.
 */
#include "testsupport/SaveCut.h"

#include <windows.h>

#include "files/save_steps.h"

namespace testsupport {

namespace {

long s_stepsLeft = 0;

void __cdecl CutAtStep(files::SaveStep) {
    if (--s_stepsLeft == 0) TerminateProcess(GetCurrentProcess(), kCutExitCode);
}

}  // namespace

files::SaveStepHook CutAfterSaveStepHook(long step) {
    s_stepsLeft = step;
    // Zero or negative steps install no hook.
    return step > 0 ? CutAtStep : nullptr;
}

void CutAfterSaveStep(long step) { files::SetSaveStepHookForTests(CutAfterSaveStepHook(step)); }

}  // namespace testsupport
