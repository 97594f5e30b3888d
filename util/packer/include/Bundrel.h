// Exports of Bundrel.dll: they make and describe the one pack service object of the process.
// The callee removes the arguments.
#pragma once

#include "pack_interfaces.h"

extern "C" {

// Makes the service object when it does not exist yet; 0.
int __stdcall PackServiceInit(void* reserved);

// The service object, made on first use.
IPackService* __stdcall getPackServiceInstance(void* reserved);

// 0 for an index other than 0; 1 for a null record (left alone); else fills the record, 1.
int __stdcall getPackServiceInfo(int index, SERVICE_INFO* info);
}
