// XPath's views of TinyXML nodes: names as the expressions spell them, string values of nodes
// and attributes, and the conversion of a string to a number.
#pragma once

#include <cstddef>
#include <string>

class TiXmlNode;
class TiXmlAttribute;

namespace xpath {
namespace detail {

// A node, or an attribute of the element `node`.
struct Item {
    const TiXmlNode* node = nullptr;
    const TiXmlAttribute* attribute = nullptr;
};

inline bool operator==(const Item& a, const Item& b) {
    return a.node == b.node && a.attribute == b.attribute;
}

// Length of the name starting at p (0 when none). Bytes from 0x80 up belong to names; a GBK lead
// byte takes the byte after it along, so a trail byte such as '[' never ends a name.
size_t NameLength(const char* p, const char* end);

// Length of an unsigned XPath number literal at p (digits with an optional '.'), 0 when none.
size_t NumberLength(const char* p, const char* end);

// The number an unsigned literal found by NumberLength stands for.
double NumberOfLiteral(const char* p, size_t length);

// XPath's number(): blanks, an optional '-', a literal, blanks; NaN for anything else.
double NumberOf(const std::string& text);

// XPath's string(): an attribute's value, a text's or comment's text, and for an element or the
// document all the text beneath it in document order.
std::string StringOf(const Item& item);

// True for the nodes XPath sees (document, element, text, comment); TinyXML also keeps
// declarations and unknown markup, which XPath has no node for.
bool IsXPathNode(const TiXmlNode* node);

// The next node after `node` in document order within the subtree of `top`, or nullptr.
const TiXmlNode* NextInSubtree(const TiXmlNode* node, const TiXmlNode* top);

}  // namespace detail
}  // namespace xpath
