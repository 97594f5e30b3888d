// How deeply the elements nest that the XML parser builds from a text, and how many attributes
// the widest of them has. The parser recurses once a level, so the depth is also how deep its own
// calls go: a text nested deep enough ends the thread that parses it. It compares each attribute
// with every earlier one of its element, so one element with very many attributes keeps it busy
// for the square of their count. The walk steps through the text with the parser's own character
// rules and in the parser's own order, so that no quoted value, comment, section, unknown tag,
// entity or multi-byte character can make the two disagree about where an element or an
// attribute starts or ends. It recurses nowhere, keeps no more than the names of the elements
// open, and reads each byte a bounded number of times.
#pragma once

#include <stddef.h>

#include <tinyxml.h>

namespace files {

// Bytes of 0 that must follow a text's terminating 0: like the parser, the walk may step up to
// three bytes past a multi-byte character cut short by the end of the text.
const size_t kXmlTextPadding = 4;

struct XmlExtent {
    int depth;       // elements inside one another, the outermost one included
    int attributes;  // attributes on one element
};

// The deepest nesting of elements the parser enters, and the most attributes it reads on one of
// them, when it parses text with this encoding the way TiXmlDocument::Parse(text, nullptr,
// encoding) does. Elements and attributes it reads before it finds an error count too. The walk
// stops where either passes its limit: that one is then limit + 1, the other no more than it had
// found by then.
XmlExtent MeasureXml(const char* text, TiXmlEncoding encoding, XmlExtent limits);

}  // namespace files
