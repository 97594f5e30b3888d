// Plug-in entry points of Corvane.dll (callee-cleans, named undecorated by Corvane.def).
#include <windows.h>

#include "ServiceNames.h"
#include "ServiceObjects.h"

extern "C" {

// Nothing to start or stop: every configuration file is opened on first request.
int __stdcall InitEntity() { return 1; }

int __stdcall UninitEntity() { return 1; }

// param is not read. The objects stay the module's; callers never free them.
void* __stdcall GetServiceObject(const char* name, const char* param) {
    (void)param;
    try {
        return ServiceObject(SelectService(name));
    } catch (...) {
        return nullptr;
    }
}

}  // extern "C"
