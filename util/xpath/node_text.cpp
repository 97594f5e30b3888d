// XPath's views of TinyXML nodes: names, string values and numbers.
#include "node_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <tinyxml.h>

namespace xpath {
namespace detail {

namespace {

// Compared on the unsigned byte, so a byte from 0x80 up never passes as an ASCII letter, whatever
// the sign of char.
bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// Scans byte by byte. The first byte must be a letter, '_' or a byte from 0x80 up. Digits, '-',
// '.' and ':' count only after it, so "a-1]" gives 3 and "1a" gives 0.
size_t NameLength(const char* p, const char* end) {
    const char* q = p;
    while (q < end) {
        const unsigned char c = static_cast<unsigned char>(*q);
        const bool start = IsAsciiLetter(c) || c == '_' || c >= 0x80;
        const bool inner = IsDigit(c) || c == '-' || c == '.' || c == ':';
        if (!start && !(inner && q > p)) {
            break;
        }
        ++q;
        // A lead byte in 0x81..0xFE swallows a following byte in 0x40..0x7E, which would otherwise
        // stop the scan. A following byte from 0x80 up needs no help, since it already counts as a
        // name byte.
        if (c >= 0x81 && c <= 0xFE && q < end) {
            const unsigned char trail = static_cast<unsigned char>(*q);
            if (trail >= 0x40 && trail <= 0x7E) {
                ++q;
            }
        }
    }
    return static_cast<size_t>(q - p);
}

// Accepts "12", "12." and ".5", but gives 0 for a lone ".", so "." stays the self step while ".5"
// is a number. No sign or exponent is read.
size_t NumberLength(const char* p, const char* end) {
    const char* q = p;
    while (q < end && IsDigit(*q)) {
        ++q;
    }
    const bool intDigits = q > p;
    if (q < end && *q == '.') {
        const char* fraction = q + 1;
        const char* r = fraction;
        while (r < end && IsDigit(*r)) {
            ++r;
        }
        if (intDigits || r > fraction) {
            q = r;
        }
    }
    return static_cast<size_t>(q - p);
}

double NumberOfLiteral(const char* p, size_t length) {
    // The literal holds digits and one '.', which strtod reads the same in every locale we use.
    const std::string literal(p, length);
    return std::strtod(literal.c_str(), nullptr);
}

double NumberOf(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsBlank(*p)) {
        ++p;
    }
    bool negative = false;
    // No blank is skipped between '-' and the digits, so "- 1" is NaN while " -1.5 " is -1.5.
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    const size_t length = NumberLength(p, end);
    if (length == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double value = NumberOfLiteral(p, length);
    p += length;
    while (p < end && IsBlank(*p)) {
        ++p;
    }
    // Anything left after the trailing blanks, such as the "e3" of "1e3", makes the whole text NaN
    // rather than a prefix's value.
    if (p != end) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return negative ? -value : value;
}

bool IsXPathNode(const TiXmlNode* node) {
    switch (node->Type()) {
    case TiXmlNode::TINYXML_DOCUMENT:
    case TiXmlNode::TINYXML_ELEMENT:
    case TiXmlNode::TINYXML_TEXT:
    case TiXmlNode::TINYXML_COMMENT:
        return true;
    default:
        return false;
    }
}

// Preorder step: the first child if any, else the next sibling of the nearest ancestor below top
// that has one. When node is top and has no children it gives nullptr, which ends loops that start
// from NextInSubtree(top, top).
const TiXmlNode* NextInSubtree(const TiXmlNode* node, const TiXmlNode* top) {
    // Walks the tree without recursion, so a deep document cannot exhaust the stack.
    if (node->FirstChild()) {
        return node->FirstChild();
    }
    while (node != top) {
        if (node->NextSibling()) {
            return node->NextSibling();
        }
        node = node->Parent();
        // Reaching a parentless node without meeting top ends the walk there.
        if (!node) {
            return nullptr;
        }
    }
    return nullptr;
}

std::string StringOf(const Item& item) {
    if (item.attribute) {
        return item.attribute->ValueStr();
    }
    const TiXmlNode* node = item.node;
    if (!node) {
        return std::string();
    }
    if (node->ToText() || node->ToComment()) {
        return node->ValueStr();
    }
    std::string text;
    // Starting at NextInSubtree(node, node) skips node itself. Only text nodes add to the result,
    // so comments inside an element contribute nothing, and an element without text gives "".
    for (const TiXmlNode* n = NextInSubtree(node, node); n; n = NextInSubtree(n, node)) {
        if (n->ToText()) {
            text += n->ValueStr();
        }
    }
    return text;
}

}  // namespace detail
}  // namespace xpath
