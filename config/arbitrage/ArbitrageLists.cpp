/*
 * Number writers shared by the arbitrage items and sections, each setting an attribute only when
 * the node is an element, plus the flag test their readers use.
 */
#include "ArbitrageLists.h"

#include <cstdio>
#include <cstdlib>

void WriteDouble(TiXmlNode* element, const char* name, double value) {
    TiXmlElement* e = element ? element->ToElement() : nullptr;
    if (!e) return;
    CString text;  // "%f" of a large number runs to hundreds of digits
    text.Format("%f", value);
    e->SetAttribute(name, text.GetString());
}

void WriteInt(TiXmlNode* element, const char* name, int value) { WriteLong(element, name, value); }

void WriteLong(TiXmlNode* element, const char* name, long value) {
    TiXmlElement* e = element ? element->ToElement() : nullptr;
    if (!e) return;
    // 24 characters hold any 64-bit long with its sign and terminator.
    char text[24];
    snprintf(text, sizeof text, "%ld", value);
    e->SetAttribute(name, text);
}

BOOL IsFlagOne(const CString& text) { return atoi(text.GetString()) == 1 ? TRUE : FALSE; }
