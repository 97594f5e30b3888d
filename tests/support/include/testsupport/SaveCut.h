// A test program that ends itself, as a killed program does, right after a chosen step of a save
// (files/save_steps.h), so that a test can look at what a cut at that moment leaves. It reaches
// the saves linked into the same program only.
#pragma once

#include "files/save_steps.h"

namespace testsupport {

// The exit code of a program cut so.
const unsigned long kCutExitCode = 9;

// From now on, the program ends with kCutExitCode right after the step-th step of its saves
// (counting from 1 across all of them); 0 never ends it.
void CutAfterSaveStep(long step);

// The hook that CutAfterSaveStep installs, counting from now, for a library that links the saves
// itself and takes a hook of its own; null for 0.
files::SaveStepHook CutAfterSaveStepHook(long step);

}  // namespace testsupport
