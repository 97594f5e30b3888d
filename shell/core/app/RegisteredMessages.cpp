// The registered window messages shared with other processes.
#include "shell/SyncMessages.h"

// Each id is registered once, on the first call, and cached. The same string gives the same id in
// every process of the session, or 0 if registration fails.
UINT SoftwareManagerMessage() {
    static const UINT message = RegisterWindowMessageA("WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}");
    return message;
}

UINT ActivateInstanceMessage() {
    static const UINT message = RegisterWindowMessageA("{45C81975-C3E0-48e3-89CC-55A11531156F}");
    return message;
}

UINT CustomNotifyMessage() {
    static const UINT message = RegisterWindowMessageA("CustomNotify");
    return message;
}
