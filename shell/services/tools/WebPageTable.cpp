/*
 * Builds the page table from a parsed TinyXML document. FindAddressBlock locates the top-level
 * block whose index is WEBPAGEURL, and each element under it becomes a WebPageConfig keyed by its
 * index attribute. Tab pages get their address, go-to and visitor pages and every tabkey.
 * Address-only pages are kept only with a non-empty pageurl, and other keys are skipped. Records
 * go into the caller's map, so entries already there stay unless a key repeats.
 */
#include "WebPageTable.h"

#include <tinyxml.h>

#include <cstring>

namespace {

// Pages shown in tabs: a record is made even without an address, so their tab keys stay known.
const char* const kTabPages[] = {"index", "zixun", "wealth", "product"};
// Pages opened by address only: a record only when the address is there.
const char* const kAddressPages[] = {"register", "forlogin", "findpassword"};

// A plain byte comparison, so keys match only in exactly this case.
template <size_t N>
bool IsOneOf(const char* key, const char* const (&keys)[N]) {
    for (const char* candidate : keys)
        if (strcmp(key, candidate) == 0) return true;
    return false;
}

CString ChildText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    // GetText is NULL both when the child is missing and when its first child is not text.
    const char* text = child ? child->GetText() : nullptr;
    return CString(text);
}

void ReadTabPage(const TiXmlElement* params, WebPageConfig& page) {
    page.pageurl = ChildText(params, "pageurl");
    page.gotopage = ChildText(params, "gotopage");
    page.visitorpage = ChildText(params, "visitorpage");
    // Tab keys are appended in document order; a tabkey element with no text still adds an entry.
    for (const TiXmlElement* key = params->FirstChildElement("tabkey"); key; key = key->NextSiblingElement("tabkey"))
        page.tabkeys.push_back(CString(key->GetText()));
}

const TiXmlElement* FindAddressBlock(const TiXmlDocument& document) {
    // Starts at the first element named block, then checks every later sibling whatever its name,
    // returning the first that carries index WEBPAGEURL.
    for (const TiXmlNode* node = document.FirstChild("block"); node; node = node->NextSibling()) {
        const TiXmlElement* element = node->ToElement();
        if (!element) continue;
        const char* index = element->Attribute("index");
        if (index && strcmp(index, "WEBPAGEURL") == 0) return element;
    }
    return nullptr;
}

}  // namespace

bool ReadWebPageTable(const TiXmlDocument& document, WebPageMap& pages) {
    const TiXmlElement* block = FindAddressBlock(document);
    if (!block) return false;
    // Likewise starts at the first params child but then walks every later sibling regardless of
    // name; ToElement and the index check filter what follows.
    for (const TiXmlNode* node = block->FirstChild("params"); node; node = node->NextSibling()) {
        const TiXmlElement* params = node->ToElement();
        if (!params) continue;  // comments and text between the records
        const char* key = params->Attribute("index");
        if (!key) continue;
        // Allocated before the key is classified: on each continue below, the unique_ptr frees it.
        std::unique_ptr<WebPageConfig> page(new WebPageConfig);
        if (IsOneOf(key, kTabPages)) {
            ReadTabPage(params, *page);
        } else if (IsOneOf(key, kAddressPages)) {
            page->pageurl = ChildText(params, "pageurl");
            if (page->pageurl.IsEmpty()) continue;
        } else {
            continue;
        }
        // Replacing a key destroys the earlier record, so a pointer GetWebPageConfig handed out
        // for that key stops pointing at a live record.
        pages[CString(key)] = std::move(page);
    }
    return true;
}
