// Small helpers for the configuration tests: XML texts as the shipped files write them, and
// lookups that read one attribute of the first node a document finds.
#pragma once

#include <string>

#include "ConfigBase.h"

namespace corvanetest {

// The body under the declaration the configuration files carry.
std::string Xml(const std::string& body);

// The attribute of the node, or "(none)" when there is no node or no such attribute.
std::string AttributeOf(const TiXmlNode* node, const char* name);

// Every element of a document in document order as "tag[attr=value,...]" joined by spaces,
// below the root element; how a user file's structure is compared in the tests.
std::string Outline(const TiXmlNode* node);

}  // namespace corvanetest
