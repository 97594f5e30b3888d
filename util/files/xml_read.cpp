#include "files/xml_read.h"

#include <string.h>

#include <algorithm>
#include <new>
#include <string>

#include "files/file_load.h"
#include "xml_extent.h"
#include "xml_text.h"

namespace files {

std::string XmlTextOfFile(const std::string& bytes) {
    const size_t end = std::min(bytes.size(), strlen(bytes.c_str()));
    std::string text;
    text.reserve(end + kXmlTextPadding);
    size_t from = 0;
    for (;;) {
        const size_t carriageReturn = bytes.find('\r', from);
        if (carriageReturn == std::string::npos || carriageReturn >= end) {
            text.append(bytes, from, end - from);
            return text;
        }
        text.append(bytes, from, carriageReturn - from);
        text += '\n';
        from = carriageReturn + 1;
        if (from < end && bytes[from] == '\n') ++from;
    }
}

bool ParseXmlText(TiXmlDocument& document, std::string text, TiXmlEncoding encoding) {
    // Both the walk and the parser may step a few bytes past a multi-byte character that the end
    // of the text cuts short; there they find 0 bytes of this copy, not whatever lies after it.
    text.append(kXmlTextPadding, '\0');
    const XmlExtent extent = MeasureXml(text.c_str(), encoding, {kXmlDepthLimit, kXmlAttributeLimit});
    if (extent.depth > kXmlDepthLimit || extent.attributes > kXmlAttributeLimit) return RefuseXml(document);
    document.Parse(text.c_str(), nullptr, encoding);
    return !document.Error();
}

bool RefuseXml(TiXmlDocument& document) {
    document.ClearError();
    document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
}

bool DropUnheldXml(TiXmlDocument& document, int errorId) {
    document.Clear();
    document.ClearError();
    try {
        document.SetError(errorId, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    } catch (const std::bad_alloc&) {
        // The error is marked before its text is copied: only the text is missing.
    }
    return false;
}

bool ParseXml(TiXmlDocument& document, const char* text, TiXmlEncoding encoding) {
    if (!text) text = "";
    // Measured no further than one byte past the bound, and not copied when it is longer.
    const size_t length = strnlen(text, kXmlByteLimit + 1);
    if (length > kXmlByteLimit) return RefuseXml(document);
    try {
        return ParseXmlText(document, std::string(text, length), encoding);
    } catch (const std::bad_alloc&) {
        return DropUnheldXml(document, TiXmlBase::TIXML_ERROR);
    }
}

bool LoadXmlFile(TiXmlDocument& document, const char* path, TiXmlEncoding encoding) {
    return LoadXmlDocument(document, path, nullptr, encoding) == FileLoad::Loaded;
}

}  // namespace files
