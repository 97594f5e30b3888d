// How deeply the elements nest that the XML parser builds from a text. The parser recurses once a
// level, so this is also how deep its own calls go: a text nested deep enough ends the thread that
// parses it. The walk steps through the text with the parser's own character rules and in the
// parser's own order, so that no quoted value, comment, section, unknown tag, entity or
// multi-byte character can make the two disagree about where an element starts or ends. It
// recurses nowhere, keeps no more than the names of the elements open, and reads each byte a
// bounded number of times.
#pragma once

#include <stddef.h>

#include <tinyxml.h>

namespace files {

// Bytes of 0 that must follow a text's terminating 0: like the parser, the walk may step up to
// three bytes past a multi-byte character cut short by the end of the text.
const size_t kXmlTextPadding = 4;

// The deepest nesting of elements the parser enters when it parses text with this encoding, the
// way TiXmlDocument::Parse(text, nullptr, encoding) does, counted no further than limit + 1.
// Elements it enters before it finds an error count too: they were entered.
int XmlNestingDepth(const char* text, TiXmlEncoding encoding, int limit);

}  // namespace files
