/*
 * Lets a host find and reach the process's pack service: both PackServiceInit and
 * getPackServiceInstance go through GetPackService, and getPackServiceInfo describes only index 0,
 * with those two functions as its entry points.
 */
#include "Bundrel.h"

#include "pack_service.h"

extern "C" {

int __stdcall PackServiceInit(void*) {
    bundrel::GetPackService();
    return 0;
}

IPackService* __stdcall getPackServiceInstance(void*) {
    return bundrel::GetPackService();
}

int __stdcall getPackServiceInfo(int index, SERVICE_INFO* info) {
    if (index != 0) return 0;
    if (!info) return 1;
    info->nInterfaceId = PACK_SERVICE_INTERFACE_ID;
    info->nVersion = PACK_SERVICE_VERSION;
    info->pfnInit = PackServiceInit;
    info->pfnInstance = getPackServiceInstance;
    info->nReserved = 0;
    info->szInterfaceName = "IPackService";
    return 1;
}
}
