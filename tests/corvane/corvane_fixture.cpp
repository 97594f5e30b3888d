/*
 * Builds XML test inputs and reads parsed TinyXML trees back as short strings. Xml puts a
 * declaration in front of a body, and AttributeOf uses "(none)" for absence. Outline flattens a
 * subtree, so a whole structure compares as one string.
 */
#include "corvane_fixture.h"

namespace corvanetest {

std::string Xml(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n" + body; }

std::string AttributeOf(const TiXmlNode* node, const char* name) {
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "(none)";
}

std::string Outline(const TiXmlNode* node) {
    std::string text;
    // Only element children count: text, comments and declarations are skipped, and a null node
    // gives an empty string.
    for (const TiXmlNode* child = node ? node->FirstChild() : nullptr; child; child = child->NextSibling()) {
        const TiXmlElement* element = child->ToElement();
        if (!element) continue;
        if (!text.empty()) text += " ";
        text += element->Value();
        std::string attributes;
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
            attributes += std::string(attributes.empty() ? "" : ",") + a->Name() + "=" + a->Value();
        if (!attributes.empty()) text += "[" + attributes + "]";
        std::string inner = Outline(element);
        // Nesting recurses, so a node holding <a x="1"><b/></a> gives a[x=1](b).
        if (!inner.empty()) text += "(" + inner + ")";
    }
    return text;
}

}  // namespace corvanetest
