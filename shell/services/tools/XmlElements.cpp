#include "XmlElements.h"

#include <tinyxml.h>

TiXmlElement* ChildOrNewElement(TiXmlNode* parent, const char* name, const char* describe) {
    TiXmlElement* child = parent->FirstChildElement(name);
    if (child) return child;
    TiXmlElement made(name);
    made.SetAttribute("describe", describe);
    TiXmlNode* linked = parent->InsertEndChild(made);
    return linked ? linked->ToElement() : nullptr;
}
