// Small TinyXML steps shared by the writers of the shell's own XML files.
#pragma once

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// The first child element of that name, or a new one with the "describe" attribute given, added
// as parent's last child; NULL only when it cannot be added.
TiXmlElement* ChildOrNewElement(TiXmlNode* parent, const char* name, const char* describe);

// Loads a settings file that is then saved whole. A missing file gives a new document that starts
// with the declaration "1.0", "GB2312", "yes"; so does one that does not parse, once it is kept
// aside under a name the log gives. False when the file is there but cannot be opened (held by
// another program, no access), or does not parse and cannot be moved aside: it holds settings this
// program does not know, so nothing may be saved over it; a log line under label names it and the
// reason.
bool LoadSettingsDocument(TiXmlDocument& document, const char* path, const char* label);
