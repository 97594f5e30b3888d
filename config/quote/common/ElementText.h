// Small readers and writers the quote-side objects share: fixed-size text fields, attributes of
// one element, and the child elements of a node.
#pragma once

#include <windows.h>

#include <cstddef>

#include <tinyxml.h>

#include "fw/String.h"

class CConfigBase;

// Copies text into a field of size bytes, cut to size - 1 and terminated.
void CopyField(char* field, size_t size, const char* text);
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
    CopyField(field, N, text);
}

// The attribute's text; "" when the node is not an element or has no such attribute.
const char* AttributeText(const TiXmlNode* node, const char* name);
// The attribute as an integer (the leading digits of its text); fallback when absent.
int AttributeInt(const TiXmlNode* node, const char* name, int fallback);
double AttributeDouble(const TiXmlNode* node, const char* name, double fallback);

// First child element of node (any tag for NULL); NULL for a NULL node.
TiXmlElement* FirstChildElement(TiXmlNode* node, const char* tag = nullptr);
TiXmlElement* NextElement(TiXmlElement* element, const char* tag = nullptr);

// Deletes every child of node (a node of one of config's layers).
void RemoveChildren(CConfigBase* config, TiXmlNode* node);

// Appends a new element named tag to parent; the new element.
TiXmlElement* AppendElement(TiXmlNode* parent, const char* tag);

// The user layer's document element; NULL when the layer has none.
TiXmlElement* UserRoot(CConfigBase* config);
// Marks the user layer changed.
void MarkUserModified(CConfigBase* config);
