// The small configuration-like document every XPath test queries, and helpers that name what a
// query selected so tables can state expectations as text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

namespace xpathtest {

// Parsed from GBK text, as the configuration files are; never null.
std::unique_ptr<TiXmlDocument> LoadSampleDocument();

// The element whose "id" attribute is id, or the document itself for an empty id.
const TiXmlNode* NodeWithId(const TiXmlDocument& document, const std::string& id);

// The "id" attributes of elements joined by '|' ("?" for an element without one).
std::string IdsOf(const std::vector<TiXmlElement*>& elements);

}  // namespace xpathtest
