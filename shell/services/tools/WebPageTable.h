// The web-page address table of config\WebPagecfg.xml: page addresses, visitor and go-to
// pages and tab keys by page key ("index", "zixun", "register", ...).
#pragma once

#include <map>
#include <memory>

#include "shell/IToolInterfaces.h"

class TiXmlDocument;

typedef std::map<CString, std::unique_ptr<WebPageConfig>> WebPageMap;

// Adds the records of the first top-level element whose "index" is "WEBPAGEURL" (a later record
// of a key replaces an earlier one); FALSE when the document has no such element.
bool ReadWebPageTable(const TiXmlDocument& document, WebPageMap& pages);
