// The nesting of the framework's message loops on each thread.
#include "MessageLoop.h"

#include "Temporaries.h"

namespace {
thread_local int t_loopDepth = 0;
}  // namespace

FwMessageLoopScope::FwMessageLoopScope() { ++t_loopDepth; }

FwMessageLoopScope::~FwMessageLoopScope() { --t_loopDepth; }

void FwMessageLoopScope::Idle() {
    if (t_loopDepth == 1) FwDropTemporaries();
}
