/*
 * Keeps the shared sample as XML text and parses a fresh TinyXML document from it on each load. It
 * also gives the tests two helpers: NodeWithId finds a context by its id attribute without using
 * the evaluator, and IdsOf turns a selection into a '|'-joined string for the case tables to
 * compare against.
 */
#include "sample_document.h"

namespace xpathtest {

namespace {

// Every id in the sample is distinct, which lets the id alone name a context. Some ids hold quotes
// and brackets, so selections with placeholders can be checked against them.
const char kSample[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
    "<root id=\"root\">\n"
    "  <alarm id=\"alarm\" isopen=\"1\">\n"
    "    <voice id=\"v\">\n"
    "      <!-- sounds -->\n"
    "      <Item id=\"1\" path=\"a.wav\"/>\n"
    "      <Item id=\"2\" path=\"b.wav\"/>\n"
    "    </voice>\n"
    "    <basisalarm id=\"ba\" isopen=\"0\">\n"
    "      <Item id=\"b1\" openbasis=\" -2.5 \"/>\n"
    "    </basisalarm>\n"
    "  </alarm>\n"
    "  <Accounts id=\"accs\">\n"
    "    <Account id=\"A01\"/>\n"
    "    <Account id=\"it's\"/>\n"
    "    <Account id='say \"hi\"'/>\n"
    "    <Account id=\"a]b[c\"/>\n"
    "    <Account id=\"A02\"/>\n"
    "  </Accounts>\n"
    "  <Params id=\"params\">\n"
    "    <Item id=\"p1\"><Name>Alpha</Name><Value>10</Value></Item>\n"
    "    <Item id=\"p2\"><Name>Beta</Name><Value>2.5</Value></Item>\n"
    "  </Params>\n"
    "  <note id=\"note\">Hello <b id=\"bold\">big</b> world</note>\n"
    "  <cells id=\"cells\">\n"
    "    <Cell id=\"7\" count=\"3\" size=\"1e3\" big=\"99999999999\"/>\n"
    "    <Cell id=\"07\" count=\"x3\"/>\n"
    "  </cells>\n"
    "  <GBK id=\"gbk\" name=\"中文\">行情</GBK>\n"
    "</root>\n";

}  // namespace

std::unique_ptr<TiXmlDocument> LoadSampleDocument() {
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(kSample);
    return document;
}

const TiXmlNode* NodeWithId(const TiXmlDocument& document, const std::string& id) {
    if (id.empty()) {
        // An empty id stands for the document, matching the tables' empty context field.
        return &document;
    }
    // Walked by hand so the tests do not depend on the evaluator to find their context.
    std::vector<const TiXmlNode*> pending{&document};
    // Depth-first with an explicit stack; siblings are pushed first to last and so visited last to
    // first, which is harmless only because each id occurs once.
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        const TiXmlElement* element = node->ToElement();
        // Attribute gives null for an element without an id, so it is tested before the
        // comparison.
        if (element && element->Attribute("id") && id == element->Attribute("id")) {
            return node;
        }
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            pending.push_back(child);
        }
    }
    return nullptr;
}

std::string IdsOf(const std::vector<TiXmlElement*>& elements) {
    std::string ids;
    for (const TiXmlElement* element : elements) {
        if (!ids.empty()) {
            ids += "|";
        }
        ids += element->Attribute("id") ? element->Attribute("id") : "?";
    }
    return ids;
}

}  // namespace xpathtest
