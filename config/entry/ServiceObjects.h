// The module's service objects, built at load and destroyed at unload in reverse order: the
// document table first (it outlives every object that reads through it), then the services.
#pragma once

#include "ServiceNames.h"

class CConfigDocuments;
class CQVConfigMgr;

CConfigDocuments& ModuleDocuments();
CQVConfigMgr& ModuleQuoteConfig();

// The interface pointer of the service, NULL for none (or one this module does not serve).
void* ServiceObject(CorvaneService service);
