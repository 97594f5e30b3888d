// The parts of the main program. Each part joins by filling in its entry here; an empty entry
// is skipped by the start-up.
#include "TavlenParts.h"

#include "InterimMainDlg.h"

ShellParts MakeTavlenParts() {
    ShellParts parts;
    parts.createMainDlg = [] { return static_cast<IMainDlg*>(new CInterimMainDlgObject); };
    return parts;
}
