// The password edit's bookkeeping on plain text: what it shows for a real text, and how a change
// the user made to the shown text is carried over to the real text. Texts that held a password
// are wiped before they are let go.
#pragma once

#include "fw/String.h"

// '*' for every character but the last showCount, which are shown as they are.
CString MaskedDisplay(const CString& real, int showCount);

// Carries the user's change of the shown text over to real. shown is the text after the change,
// caret the caret after it, editStart where the change began (the selection start before it) or
// -1 when that is not known; then the typed characters are told apart from the mask only by not
// being '*'. TRUE when real was changed and the shown text must be made again.
BOOL ApplyShownChange(CString& real, const CString& shown, int caret, int editStart, int showCount);

// Overwrites the text's characters before emptying it.
void WipeText(CString& text);
