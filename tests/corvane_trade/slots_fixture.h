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
// What a dictionary a slot handed out translates the key to, and the colour a rule gives a value;
// each released after, "null" when the slot handed out none.
std::string Translation(ITradeDict* dictionary, const char* key);
std::string ColourText(ITradeColor* rule, const char* value);

}  // namespace slottest
