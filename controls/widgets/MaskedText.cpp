#include "MaskedText.h"

#include <windows.h>

namespace {

void Replace(CString& real, const CString& replacement) {
    WipeText(real);
    real = replacement;
}

// The change as the shown text tells it (editStart unknown): the unchanged clear tail is turned
// back into mask characters, then a run of other characters is what was typed.
BOOL ApplyByMask(CString& real, const CString& shown, int caret, int showCount) {
    CString work(shown);
    int length = shown.GetLength();
    int realLength = real.GetLength();
    if (showCount != 0) {
        for (int i = realLength - 1, j = length - 1; i >= 0 && j >= 0; --i, --j) {
            if (real[i] != work[j]) break;
            work.SetAt(j, '*');
        }
    }
    int runStart = -1, runEnd = -1;
    for (int i = 0; i < length; ++i) {
        if (work[i] != '*') {
            runStart = i;
            break;
        }
    }
    if (runStart >= 0) {
        int nextMask = work.Find('*', runStart);
        runEnd = nextMask < 0 ? length - 1 : nextMask - 1;
    }
    BOOL applied = FALSE;
    if (length < realLength) {
        int kept = caret < 0 ? 0 : (caret > length ? length : caret);
        Replace(real, real.Left(kept) + real.Right(length - kept));
        applied = TRUE;
    }
    if (runStart >= 0) {
        int tail = length - runEnd - 1;
        if (tail > real.GetLength()) tail = real.GetLength();
        Replace(real, real.Left(runStart) + work.Mid(runStart, runEnd - runStart + 1) + real.Right(tail));
        applied = TRUE;
    }
    WipeText(work);
    return applied;
}

}  // namespace

CString MaskedDisplay(const CString& real, int showCount) {
    int length = real.GetLength();
    int masked = length - showCount;
    if (masked <= 0) return real;
    return CString('*', masked) + real.Right(showCount < 0 ? 0 : showCount);
}

BOOL ApplyShownChange(CString& real, const CString& shown, int caret, int editStart, int showCount) {
    int length = shown.GetLength();
    int realLength = real.GetLength();
    if (caret < 0 || caret > length) editStart = -1;
    if (editStart >= 0) {
        // Text before the change's start and after the caret is what was there before; what
        // lies between was typed or pasted, '*' included.
        int prefix = editStart < caret ? editStart : caret;
        int suffix = length - caret;
        if (prefix + suffix <= realLength) {
            CString updated = real.Left(prefix) + shown.Mid(prefix, caret - prefix) + real.Right(suffix);
            BOOL changed = updated != real || shown != MaskedDisplay(updated, showCount);
            Replace(real, updated);
            WipeText(updated);
            return changed;
        }
    }
    return ApplyByMask(real, shown, caret, showCount);
}

void WipeText(CString& text) {
    int length = text.GetLength();
    if (length > 0) {
        ::SecureZeroMemory(text.GetBuffer(), static_cast<SIZE_T>(length));
        text.ReleaseBuffer(0);
    }
    text.Empty();
}
