// Small TinyXML steps shared by the writers of the shell's own XML files.
#pragma once

class TiXmlElement;
class TiXmlNode;

// The first child element of that name, or a new one with the "describe" attribute given, added
// as parent's last child; NULL only when it cannot be added.
TiXmlElement* ChildOrNewElement(TiXmlNode* parent, const char* name, const char* describe);
