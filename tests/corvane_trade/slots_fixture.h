// The plug-in's own trade and strategy objects, reached through the host as the outside modules
// reach them, over configuration files written into the host's folder before the first test.
#pragma once

#include <string>

#include "corvane/IQVeQSConfigObj.h"
#include "corvane/ITradeConfigObj.h"

namespace slottest {

ITradeConfigObj* Trade();
IQVeQSConfigObj* Strategy();
// The host's folder (the plug-in's program folder), with its trailing backslash.
std::string HostFolder();

// The first item's attribute of a node tree; "null" for no tree, "none" for no first item.
std::string FirstItem(INodeTreeData* tree, const char* attribute);

}  // namespace slottest
