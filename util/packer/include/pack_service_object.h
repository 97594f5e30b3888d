// The pack service object for code linked with the formats library itself (the DLL's exports
// and the benchmark); everyone else reaches it through Bundrel.dll's exports.
#pragma once

#include "pack_interfaces.h"

namespace bundrel {

// Made on first use and kept until the process ends; null only when it cannot be made.
IPackService* GetPackService();

}  // namespace bundrel
