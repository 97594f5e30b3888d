/*
 * Null-tolerant helpers over TinyXML nodes and a CConfigBase's layers: each reader turns a missing
 * node or attribute into "", a fallback or NULL, so callers can chain lookups without checks.
 */
#include "ElementText.h"

#include <cstdlib>
#include <cstring>

#include "ConfigBase.h"

void CopyField(char* field, size_t size, const char* text) {
    // A NULL or zero-size field is left untouched; NULL text writes an empty string.
    if (!field || size == 0) return;
    size_t length = text ? strlen(text) : 0;
    // Leaves room for the terminator: size 4 and "abcdef" give "abc".
    if (length > size - 1) length = size - 1;
    if (length) memcpy(field, text, length);
    field[length] = '\0';
}

const char* AttributeText(const TiXmlNode* node, const char* name) {
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

int AttributeInt(const TiXmlNode* node, const char* name, int fallback) {
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    const char* value = element ? element->Attribute(name) : nullptr;
    // A present but non-numeric attribute gives 0 from atoi, not fallback; "12px" gives 12.
    return value ? atoi(value) : fallback;
}

double AttributeDouble(const TiXmlNode* node, const char* name, double fallback) {
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? atof(value) : fallback;
}

TiXmlElement* FirstChildElement(TiXmlNode* node, const char* tag) {
    if (!node) return nullptr;
    return tag ? node->FirstChildElement(tag) : node->FirstChildElement();
}

TiXmlElement* NextElement(TiXmlElement* element, const char* tag) {
    if (!element) return nullptr;
    return tag ? element->NextSiblingElement(tag) : element->NextSiblingElement();
}

void RemoveChildren(CConfigBase* config, TiXmlNode* node) {
    if (!config || !node) return;
    // Through the engine, so that no layer keeps a current node inside what goes.
    while (TiXmlNode* child = node->FirstChild()) config->RemoveNode(child);
}

TiXmlElement* AppendElement(TiXmlNode* parent, const char* tag) {
    if (!parent) return nullptr;
    // LinkEndChild takes ownership of the new element, so it is freed with parent's document.
    TiXmlNode* linked = parent->LinkEndChild(new TiXmlElement(tag));
    return linked ? linked->ToElement() : nullptr;
}

TiXmlElement* UserRoot(CConfigBase* config) {
    // NULL while the user layer is not loaded, whatever its document object holds.
    if (!config || !config->userDoc.loaded) return nullptr;
    return config->userDoc.RootElement();
}

void MarkUserModified(CConfigBase* config) {
    if (config) config->userDoc.modified = TRUE;
}
