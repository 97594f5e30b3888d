// The steps of a save after which a program may be cut short (killed, or the machine's power
// lost), for tests that cut a program there: every file must then read as its last save or the one
// in flight, once the next read or save has finished it.
#pragma once

namespace files {

enum class SaveStep {
    TemporaryWritten,    // the new bytes are whole and flushed in the temporary file
    PendingMade,         // the temporary file is the file's pending file, flushed
    PendingReadOnly,     // the pending file was marked read-only for a read-only file
    AttributeCleared,    // the read-only file's attribute was cleared for its replace
    HeldFileChanged,     // a piece of the file that another program holds was written (or cut)
    Replaced,            // the file was replaced whole
};

// For tests only: hook is called in the saving thread after each step, as often as the step is
// taken; null calls nothing. It applies to the saves and finishes of the module that links it.
using SaveStepHook = void(__cdecl*)(SaveStep step);
void SetSaveStepHookForTests(SaveStepHook hook);

}  // namespace files
